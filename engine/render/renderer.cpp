/*
 * Turns the material names in a renderer's slots, and its mesh name, into objects to draw, and
 * caches them. materialNames, current_ and state_ run in parallel by slot; the names lead, and
 * ensureSize brings the other two to their length. The material getters call sync first, which
 * looks up the slots that have gone stale. MeshSource does the same for a single mesh, using the
 * library's revision to notice changes.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"
#include "engine/scene/engine.h"

namespace engine {

std::string Renderer::who() const {
    return object().path() + ": " + (type() ? type()->name : std::string("Renderer"));
}

MaterialPtr Renderer::resolveSlot(size_t slot, bool& fallback) {
    const MaterialAsset& asset = materialNames[slot];
    MaterialLibrary* library = engine().service<MaterialLibrary>();
    if (!library) {
        if (!reportedNoLibrary_) log::error("{}: no MaterialLibrary service; drawing magenta", who());
        reportedNoLibrary_ = true;
        fallback = true;
        return MaterialLibrary::makeFallback(asset.name);
    }
    // The quiet lookup comes first, so the long text naming the slot is built only when the
    // material is missing.
    if (MaterialPtr m = library->find(asset.name)) {
        fallback = false;
        return m;
    }
    fallback = true;
    // The scene's name too: the same path may stand in several scenes.
    const std::string& scene = object().scene().name();
    return library->resolve(asset,
                            (scene.empty() ? "" : scene + ": ") + who() + ": materials[" + std::to_string(slot) + "]");
}

// Slots follow the "materials" field: a slot is looked up again when its name changed, and a stand-in
// again when the library has grown (its material may have been defined since).
void Renderer::sync() {
    MaterialLibrary* library = engine().service<MaterialLibrary>();
    const uint64_t revision = library ? library->revision() : 0;
    const bool grown = revision != libraryRevision_;
    libraryRevision_ = revision;
    ensureSize();
    for (size_t i = 0; i < materialNames.size(); ++i) {
        SlotState& s = state_[i];
        const std::string& name = materialNames[i].name;
        const bool stale = !s.resolved || s.name != name || (s.fallback && grown && library && library->contains(name));
        if (!stale) continue;
        bool fallback = false;
        current_[i] = resolveSlot(i, fallback);
        s.name = name;
        s.resolved = true;
        s.own = false;
        s.fallback = fallback;
    }
}

void Renderer::ensureSize() {
    // Slots added here start unresolved, so the next sync fills them unless a setter does so
    // first.
    if (current_.size() == materialNames.size()) return;
    current_.resize(materialNames.size());
    state_.resize(materialNames.size());
}

bool Renderer::checkSlot(int32_t slot, const char* what) {
    // Compared with materialNames, since current_ may still have the old length until sync runs.
    if (slot >= 0 && static_cast<size_t>(slot) < materialNames.size()) return true;
    log::error("{}: {}: slot {} is outside its {} materials", who(), what, slot, materialNames.size());
    return false;
}

MaterialPtr Renderer::sharedMaterial() {
    if (!checkSlot(0, "sharedMaterial")) return nullptr;
    sync();
    return current_[0];
}

const pool::Vector<MaterialPtr>& Renderer::sharedMaterials() {
    sync();
    return current_;
}

void Renderer::setSharedMaterial(MaterialPtr material) {
    if (!material) {
        log::error("{}: setSharedMaterial: no material given; the slot stays", who());
        return;
    }
    if (materialNames.empty()) materialNames.emplace_back();
    ensureSize();
    materialNames[0].name = material->name();
    // Name and state agree, so sync keeps this very object even if the library has another
    // material, or none, under that name.
    state_[0] = {material->name(), true, false, false};
    // Moved from last, because the lines above still read its name.
    current_[0] = std::move(material);
}

void Renderer::setSharedMaterials(const std::vector<MaterialPtr>& materials) {
    materialNames.resize(materials.size());
    for (size_t i = 0; i < materials.size(); ++i) materialNames[i].name = materials[i] ? materials[i]->name() : "";
    ensureSize();
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!materials[i]) {
            log::error("{}: setSharedMaterials: entry {} is empty; drawing magenta", who(), i);
            // An empty entry still gets a material to draw with, so the slots keep their
            // positions.
            current_[i] = MaterialLibrary::makeFallback("");
            state_[i] = {"", true, false, true};
            continue;
        }
        current_[i] = materials[i];
        state_[i] = {materials[i]->name(), true, false, false};
    }
}

MaterialPtr Renderer::material(int32_t slot) {
    if (!checkSlot(slot, "material")) return nullptr;
    sync();
    SlotState& s = state_[slot];
    if (!s.own) {
        // Only the clone is called "(copy)"; the slot's name and state keep the shared name, so
        // sync does not take the copy for stale. It lasts until the slot is resolved or set again.
        current_[slot] = current_[slot]->clone(current_[slot]->name() + " (copy)");
        s.own = true;
    }
    return current_[slot];
}

const pool::Vector<MaterialPtr>& Renderer::materials() {
    sync();
    // Slots that already have a copy are skipped, so changes made to it are kept.
    for (size_t i = 0; i < current_.size(); ++i)
        if (!state_[i].own) {
            current_[i] = current_[i]->clone(current_[i]->name() + " (copy)");
            state_[i].own = true;
        }
    return current_;
}

void Renderer::setMaterial(const MaterialAsset& asset) {
    if (materialNames.empty()) materialNames.emplace_back();
    materialNames[0] = asset;
    if (!state_.empty()) state_[0].resolved = false;  // even the same name drops the copy
    sync();
}

bool Renderer::hasOwnMaterial(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < state_.size() && state_[slot].own &&
           state_[slot].name == materialNames[slot].name;
}

std::shared_ptr<const Mesh> MeshSource::get(const Behaviour& owner, const MeshAsset& asset) {
    MeshLibrary* library = owner.engine().service<MeshLibrary>();
    const uint64_t revision = library ? library->revision() : 0;
    // A mesh handed over by set ignores the revision and stays until the name changes. A failed
    // lookup is cached as null too, so its error is logged once and not on each call, until the
    // name or the revision changes.
    if (resolved_ && asset.name == name_ && (given_ || revision == revision_)) return mesh_;
    given_ = false;
    resolved_ = true;
    name_ = asset.name;
    revision_ = revision;
    // Found meshes need no text naming the owner; that is built only for a log line.
    if (library && (mesh_ = library->find(asset.name))) return mesh_;
    const std::string who =
        owner.object().path() + ": " + (owner.type() ? owner.type()->name : std::string("renderer"));
    if (!library) {
        if (!reportedNoLibrary_) log::error("{}: no MeshLibrary service; nothing to draw", who);
        reportedNoLibrary_ = true;
        mesh_ = nullptr;
        return mesh_;
    }
    // Looks the name up a second time for the sake of its error line, which says whether the name
    // was empty or unknown.
    mesh_ = library->resolve(asset, who);
    return mesh_;
}

void MeshSource::set(std::shared_ptr<const Mesh> mesh, MeshAsset& asset) {
    asset.name = mesh ? mesh->name : std::string();
    name_ = asset.name;
    mesh_ = std::move(mesh);
    // Tests mesh_, as the parameter is empty after the move. With null both flags end up false, so
    // the next get looks up the now empty name.
    given_ = mesh_ != nullptr;
    resolved_ = given_;
}

}  // namespace engine
