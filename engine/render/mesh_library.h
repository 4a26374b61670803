// Meshes by name: the primitive shapes, made on first use, and procedural meshes registered at run time.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/scene/asset.h"

namespace engine {

class Engine;

class MeshLibrary {
public:
    /// Becomes ENGINE's MeshLibrary service; it must not outlive ENGINE.
    explicit MeshLibrary(Engine& engine);
    /// Withdraws the service.
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    /// The mesh NAME: a registered one, else a primitive made now; null (not logged) when neither.
    std::shared_ptr<const Mesh> find(std::string_view name);
    /// The same for ASSET; an unknown or empty name logs an error naming WHO and gives null.
    std::shared_ptr<const Mesh> resolve(const MeshAsset& asset, std::string_view who);
    /// Registers MESH as NAME (its name becomes NAME), replacing an earlier one; the stored mesh.
    std::shared_ptr<Mesh> add(const std::string& name, Mesh mesh);
    /// Forgets the registered mesh NAME; false when there was none.
    bool remove(std::string_view name);
    /// True when NAME is registered or a primitive.
    bool contains(std::string_view name) const;
    /// Grows whenever a mesh is added or removed, so renderers know to look again.
    uint64_t revision() const { return revision_; }

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> primitives_;
    uint64_t revision_ = 0;
};

}  // namespace engine
