/*
 * Keeps two maps from name to mesh, one for meshes registered at run time and one caching the
 * primitives already made. Lookups try the registered map first, so a registered mesh hides a
 * primitive of the same name until it is removed. Adding and removing raise the revision, which
 * tells holders of a mesh to look it up again.
 */
#include "engine/render/mesh_library.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {

MeshLibrary::MeshLibrary(Engine& engine) : engine_(engine) {
    engine_.provide<MeshLibrary>(this);
}

MeshLibrary::~MeshLibrary() {
    // Another library may have taken over the service since, and its registration must survive
    // this one's end.
    if (engine_.service<MeshLibrary>() == this) engine_.provide<MeshLibrary>(nullptr);
}

std::shared_ptr<const Mesh> MeshLibrary::find(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    if (auto it = primitives_.find(name); it != primitives_.end()) return it->second;
    std::optional<Mesh> made = makePrimitive(name);
    if (!made) return nullptr;
    auto mesh = std::make_shared<const Mesh>(std::move(*made));
    // The revision stays as it is: caching a primitive changes no answer that a caller already
    // holds.
    primitives_.emplace(std::string(name), mesh);
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::resolve(const MeshAsset& asset, std::string_view who) {
    if (auto mesh = find(asset.name)) return mesh;
    if (asset.name.empty())
        log::error("{}: mesh: no mesh named", who);
    else
        log::error("{}: mesh: {} is neither a primitive nor a registered mesh", who, asset.name);
    return nullptr;
}

std::shared_ptr<Mesh> MeshLibrary::add(const std::string& name, Mesh mesh) {
    mesh.name = name;
    auto stored = std::make_shared<Mesh>(std::move(mesh));
    meshes_[name] = stored;
    ++revision_;
    return stored;
}

bool MeshLibrary::remove(std::string_view name) {
    auto it = meshes_.find(name);
    if (it == meshes_.end()) return false;
    meshes_.erase(it);
    ++revision_;
    return true;
}

bool MeshLibrary::contains(std::string_view name) const {
    if (meshes_.find(name) != meshes_.end()) return true;
    // Asks the list of names instead of calling find, which would build the mesh and is not const.
    auto names = primitiveNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace engine
