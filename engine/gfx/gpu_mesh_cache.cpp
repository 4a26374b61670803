/*
 * Keeps one GPU copy per mesh and layout, keyed by the mesh's address and checked by its
 * ownership. A lookup in get either returns the held copy or validates the mesh, fills scratch_
 * with vertices, welded or unwelded, and uploads them into a new vertex array. That array also
 * records where the model matrices lie in the shared instance buffer. Entries hold their mesh
 * weakly, so sweep has to run now and then to free the copies of dead ones.
 */
#include "engine/gfx/gpu_mesh_cache.h"

#include <cstddef>

#include "engine/gfx/gl.h"

namespace engine::gfx {
namespace {

GpuVertex vertexOf(const Mesh& m, uint32_t i, Vec3 normal) {
    const Vec3 p = m.positions[i];
    const Vec2 uv = m.uvs.empty() ? Vec2{} : m.uvs[i];
    const Color c = m.colours.empty() ? Color::white() : m.colours[i];
    return {{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
}

// Two pointers own the same object when neither orders before the other. An expired pointer still
// takes part in this order, so a new mesh allocated at a dead one's address compares as different.
bool sameMesh(const std::weak_ptr<const Mesh>& held, const std::shared_ptr<const Mesh>& mesh) {
    return !held.owner_before(mesh) && !mesh.owner_before(held) && !held.expired();
}

}  // namespace

void bindVertexLayout() {
    const GLsizei stride = sizeof(GpuVertex);
    auto slot = [&](uint32_t index, int size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    slot(kPosition, 3, offsetof(GpuVertex, position));
    slot(kNormal, 3, offsetof(GpuVertex, normal));
    slot(kUv, 2, offsetof(GpuVertex, uv));
    slot(kColour, 4, offsetof(GpuVertex, colour));
}

void bindInstanceSlots(size_t first) {
    for (uint32_t i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModel + i);
        // A matrix spans four slots of four floats. Instance 3, column 2 starts at float 3 * 16 +
        // 2 * 4 = 56, which is byte 224.
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>((first * 16 + i * 4) * sizeof(float)));
        // Divisor 1 moves on once per instance, so all vertices of an instance read the same
        // matrix.
        glVertexAttribDivisor(kModel + i, 1);
    }
}

void unweld(const Mesh& m, std::vector<GpuVertex>& out) {
    out.clear();
    if (m.topology != MeshTopology::Triangles) {
        out.reserve(m.indices.size());
        for (uint32_t i : m.indices) out.push_back(vertexOf(m, i, Vec3::up()));
        return;
    }
    out.reserve(m.indices.size());
    // Testing t + 2 keeps all three reads in range and drops an incomplete last triangle: 7
    // indices give two triangles.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vec3 face = normalized(cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]));
        out.push_back(vertexOf(m, a, face));
        out.push_back(vertexOf(m, b, face));
        out.push_back(vertexOf(m, c, face));
    }
}

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, entry] : entries_) release(entry.gpu);
}

const GpuMesh* GpuMeshCache::get(const std::shared_ptr<const Mesh>& mesh, MeshLayout layout) {
    if (!mesh) return nullptr;
    // Lines are drawn as they are either way.
    if (mesh->topology != MeshTopology::Triangles) layout = MeshLayout::Flat;
    // Alignment leaves the lowest bit of a Mesh address zero, so it can carry the layout. A mesh
    // drawn both ways has two entries.
    const uintptr_t key = reinterpret_cast<uintptr_t>(mesh.get()) | (layout == MeshLayout::Indexed ? 1u : 0u);
    auto it = entries_.find(key);
    // A mesh that failed validation stays in the map with valid false, so later calls return null
    // here without validating it again. The returned pointer survives later insertions, as the map
    // does not move its elements, but not the entry's erasure by sweep.
    if (it != entries_.end() && sameMesh(it->second.source, mesh)) return it->second.valid ? &it->second.gpu : nullptr;
    if (it == entries_.end()) it = entries_.emplace(key, Entry{}).first;
    Entry& e = it->second;  // a new mesh, or a new one at a dead one's address
    release(e.gpu);
    e.source = mesh;
    // Validation comes before upload because vertexOf and unweld index the mesh's arrays without
    // bounds checks.
    e.valid = mesh->validate(mesh->name.empty() ? "drawn mesh" : mesh->name);
    if (e.valid) upload(*mesh, layout, e.gpu);
    return e.valid ? &e.gpu : nullptr;
}

void GpuMeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            // The entry has no destructor that frees GL objects, so they must be released before
            // it is erased.
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::upload(const Mesh& mesh, MeshLayout layout, GpuMesh& gpu) {
    gpu.indexed = layout == MeshLayout::Indexed;
    if (gpu.indexed) {
        scratch_.clear();
        for (uint32_t i = 0; i < mesh.positions.size(); ++i)
            scratch_.push_back(vertexOf(mesh, i, mesh.normals.empty() ? Vec3::up() : mesh.normals[i]));
    } else {
        unweld(mesh, scratch_);
    }
    gpu.vertexCount = static_cast<int32_t>(gpu.indexed ? mesh.indices.size() : scratch_.size());
    gpu.bounds = mesh.bounds;
    gpu.lines = mesh.topology != MeshTopology::Triangles;
    gpu.primitive = mesh.topology == MeshTopology::Triangles  ? GL_TRIANGLES
                    : mesh.topology == MeshTopology::LineList ? GL_LINES
                                                              : GL_LINE_STRIP;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(GpuVertex)), scratch_.data(),
                 GL_STATIC_DRAW);
    bindVertexLayout();
    if (gpu.indexed) {
        glGenBuffers(1, &gpu.ibo);
        // The vertex array records the index buffer binding, so this happens while the array is
        // bound, and the array is unbound before anything could change it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
    }
    // The model matrix comes per instance; the pass points these slots at its batch before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Each attribute pointer remembers the array buffer bound when it was set. The vertex slots
    // therefore keep reading the vbo while these four read the instance buffer.
    bindInstanceSlots(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuMeshCache::release(GpuMesh& gpu) {
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    // Clearing the names makes a second release do nothing, and lets get release a brand-new
    // entry.
    gpu = GpuMesh{};
}

}  // namespace engine::gfx
