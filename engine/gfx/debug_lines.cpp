/*
 * Turns the colliders gathered in a FrameScene into world-space line vertices and draws them with
 * a single call. build() empties the list and refills it, choosing an outline by the kind of each
 * shape; every segment ends up in line(), and round outlines reach it through circle(). draw()
 * uploads what the last build left, so build() has to run first in a frame. Building makes no GL
 * calls, while drawing needs a current GL context.
 */
#include "engine/gfx/debug_lines.h"

#include "engine/gfx/frame_scene.h"
#include "engine/gfx/gl.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/scene_object.h"

namespace engine::gfx {
namespace {

constexpr Color kSolid{0.2f, 1.f, 0.3f, 1.f};
constexpr Color kTrigger{1.f, 0.85f, 0.1f, 1.f};
// A step of 15 degrees; one circle costs 24 segments, which is 48 vertices.
constexpr int kCircleSegments = 24;

}  // namespace

// The vertex array is made by the first draw that has lines, so it may not exist here. If it does,
// the GL context must still be current.
DebugLines::~DebugLines() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// GL_LINES reads vertices in pairs, so both ends are pushed together. The normal and texture
// coordinate are constants that fill out the GpuVertex layout.
void DebugLines::line(Vec3 a, Vec3 b, Color c) {
    vertices_.push_back({{a.x, a.y, a.z}, {0, 1, 0}, {0, 0}, {c.r, c.g, c.b, c.a}});
    vertices_.push_back({{b.x, b.y, b.z}, {0, 1, 0}, {0, 0}, {c.r, c.g, c.b, c.a}});
}

// U and V must be perpendicular unit vectors, or the outline becomes an ellipse. The walk starts
// at angle 0 (CENTRE + U × RADIUS) and its last step is a full turn, which closes the loop.
void DebugLines::circle(Vec3 centre, Vec3 u, Vec3 v, float radius, Color c) {
    Vec3 previous = centre + u * radius;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kCircleSegments;
        const Vec3 next = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
        line(previous, next, c);
        previous = next;
    }
}

void DebugLines::build(const FrameScene& scene, uint32_t cullingMask) {
    vertices_.clear();
    for (const ColliderItem& item : scene.colliders()) {
        if (!(item.layerBit & cullingMask)) continue;
        const Collider& c = *item.collider;
        const Transform& t = c.transform();
        const ShapeDesc shape = c.shape();
        const Quat r = t.rotation();
        // The collider's offset is scaled, then rotated, then moved to the object. The sizes in
        // SHAPE are used as they come, without this scale.
        const Vec3 centre = t.position() + r * scale(t.lossyScale(), c.centre);
        const Vec3 x = r * Vec3::right(), y = r * Vec3::up(), z = r * Vec3::forward();
        const Color colour = c.isTrigger ? kTrigger : kSolid;
        switch (shape.kind) {
            case ShapeKind::Box: {
                const Vec3 h = shape.size * 0.5f;
                Vec3 corner[8];
                // Bits 0, 1 and 2 of the index pick the side along x, y and z: corner 5 (binary
                // 101) is at +x, -y, +z.
                for (int i = 0; i < 8; ++i)
                    corner[i] =
                        centre + x * ((i & 1) ? h.x : -h.x) + y * ((i & 2) ? h.y : -h.y) + z * ((i & 4) ? h.z : -h.z);
                // An edge joins two corners whose indices differ in one bit. Drawing only from the
                // corner where that bit is clear gives each of the 12 edges once: corner 0 goes to
                // 1, 2 and 4, corner 7 to none.
                for (int i = 0; i < 8; ++i)
                    for (int bit = 1; bit < 8; bit <<= 1)
                        if (!(i & bit)) line(corner[i], corner[i | bit], colour);
                break;
            }
            case ShapeKind::Sphere:
                circle(centre, x, y, shape.radius, colour);
                circle(centre, y, z, shape.radius, colour);
                circle(centre, z, x, shape.radius, colour);
                break;
            case ShapeKind::Capsule: {
                const Vec3 axis = shape.axis == 0 ? x : shape.axis == 2 ? z : y;
                const Vec3 u = shape.axis == 0 ? y : x, v = shape.axis == 2 ? y : z;
                // The height includes both caps: height 2 with radius 0.5 leaves 0.5 on each side
                // of the centre. A height below twice the radius is clamped to 0, so both ends
                // meet and the outline is a sphere.
                const float half = std::max(shape.height * 0.5f - shape.radius, 0.f);
                for (float side : {-1.f, 1.f}) {
                    const Vec3 end = centre + axis * (half * side);
                    circle(end, u, v, shape.radius, colour);
                    circle(end, u, axis, shape.radius, colour);
                    circle(end, v, axis, shape.radius, colour);
                }
                for (Vec3 d : {u, -u, v, -v})
                    line(centre + axis * half + d * shape.radius, centre - axis * half + d * shape.radius, colour);
                break;
            }
            case ShapeKind::Plane:
                // Eleven lines each way, 2 units apart from -10 to 10, show the plane as a 20 by
                // 20 patch around its centre.
                for (int i = -5; i <= 5; ++i) {
                    const float f = static_cast<float>(i) * 2.f;
                    line(centre + x * f - z * 10.f, centre + x * f + z * 10.f, colour);
                    line(centre + z * f - x * 10.f, centre + z * f + x * 10.f, colour);
                }
                break;
            case ShapeKind::Mesh: {
                const auto* mc = dynamic_cast<const MeshCollider*>(&c);
                const std::vector<Vec3>* verts = nullptr;
                const std::vector<int32_t>* idx = nullptr;
                if (!mc || !mc->geometry(verts, idx)) break;
                const Vec3 s = t.lossyScale();
                auto at = [&](int32_t i) { return centre + r * scale(s, (*verts)[static_cast<size_t>(i)]); };
                const auto n = static_cast<int32_t>(verts->size());
                // A trailing group of fewer than three indices is ignored, and a triangle with an
                // index outside the vertices is skipped. Edges shared by two triangles are drawn
                // twice.
                for (size_t i = 0; i + 2 < idx->size(); i += 3) {
                    const int32_t a = (*idx)[i], b = (*idx)[i + 1], d = (*idx)[i + 2];
                    if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                    line(at(a), at(b), colour);
                    line(at(b), at(d), colour);
                    line(at(d), at(a), colour);
                }
                break;
            }
            case ShapeKind::None:
                break;
        }
    }
}

void DebugLines::draw(uint32_t instanceBuffer, size_t firstInstance, FrameStats& stats) {
    if (vertices_.empty()) return;
    // The vertex array records the buffer bound while the layout is set, so buffer_ is bound
    // first. This happens once, so later fills must keep the same buffer id.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
        bindVertexLayout();
    }
    glBindVertexArray(vao_);
    buffer_.fill(vertices_.data(), vertices_.size() * sizeof(GpuVertex));
    // The instance attributes must read from the instance buffer, so it replaces buffer_ as the
    // bound array buffer only after the fill. They are set on every draw because FIRSTINSTANCE may
    // change.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    bindInstanceSlots(firstInstance);
    glDrawArraysInstanced(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()), 1);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

}  // namespace engine::gfx
