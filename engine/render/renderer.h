// What every drawn thing shares: material slots that name shared materials, with per-renderer copies made on
// first access, and a mesh. MeshRenderer, SkinnedMeshRenderer and LineMesh build on it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // Scene data
    pool::Vector<MaterialAsset> materialNames;  // "materials": the shared material of each slot
    bool castShadows = true;
    bool receiveShadows = true;

    /// Number of material slots.
    size_t materialCount() const { return materialNames.size(); }

    /// The material slot 0 draws with: the shared one, or this renderer's copy once made; null (logged) without slots.
    MaterialPtr sharedMaterial();
    /// Every slot's material as sharedMaterial() gives it.
    const pool::Vector<MaterialPtr>& sharedMaterials();
    /// Draws slot 0 with MATERIAL itself (adding the slot when there is none); null is logged and ignored.
    void setSharedMaterial(MaterialPtr material);
    /// Replaces every slot by MATERIALS, drawn as they are.
    void setSharedMaterials(const std::vector<MaterialPtr>& materials);

    /// This renderer's own copy of slot 0, made on first access; changing it changes no other renderer.
    MaterialPtr material() { return material(0); }
    /// This renderer's own copy of slot SLOT; null (logged) when there is no such slot.
    MaterialPtr material(int32_t slot);
    /// Own copies of every slot, made on first access.
    const pool::Vector<MaterialPtr>& materials();
    /// The same as setSharedMaterial: slot 0 draws with MATERIAL.
    void setMaterial(MaterialPtr material) { setSharedMaterial(std::move(material)); }
    /// Slot 0 draws with the shared material ASSET names (dropping a copy it had).
    void setMaterial(const MaterialAsset& asset);
    /// True when slot SLOT holds this renderer's own copy.
    bool hasOwnMaterial(int32_t slot) const;

    /// The mesh to draw, or null when there is none.
    virtual std::shared_ptr<const Mesh> mesh() = 0;

protected:
    /// Registers the fields every renderer has.
    template <typename T>
    static void describeRenderer(TypeBuilder<T>& type);
    /// "Path: Type" for log lines.
    std::string who() const;

private:
    struct SlotState {
        std::string name;  // the slot name this material was resolved from
        bool resolved = false;
        bool own = false;       // this renderer's copy
        bool fallback = false;  // a stand-in for a material that was not defined
    };
    void sync();
    void ensureSize();
    MaterialPtr resolveSlot(size_t slot, bool& fallback);
    bool checkSlot(int32_t slot, const char* what);

    // Renderers come and go with every blast: their slots' storage is recycled.
    pool::Vector<MaterialPtr> current_;
    pool::Vector<SlotState> state_;
    uint64_t libraryRevision_ = 0;
    bool reportedNoLibrary_ = false;
};

/// A mesh named by a MeshAsset field and resolved through the MeshLibrary, or one handed over at run time.
class MeshSource {
public:
    /// The mesh for ASSET, looked up again only when the name or the library changed.
    std::shared_ptr<const Mesh> get(const Behaviour& owner, const MeshAsset& asset);
    /// Holds MESH and writes its name into ASSET, so the two stay in step.
    void set(std::shared_ptr<const Mesh> mesh, MeshAsset& asset);

private:
    std::shared_ptr<const Mesh> mesh_;
    std::string name_;
    uint64_t revision_ = 0;
    bool resolved_ = false;
    bool given_ = false;
    bool reportedNoLibrary_ = false;
};

template <typename T>
void Renderer::describeRenderer(TypeBuilder<T>& type) {
    pool::Vector<MaterialAsset> T::*materials = &Renderer::materialNames;
    bool T::*cast = &Renderer::castShadows;
    bool T::*receive = &Renderer::receiveShadows;
    type.field("materials", materials).field("castShadows", cast).field("receiveShadows", receive);
}

}  // namespace engine
