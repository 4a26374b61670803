// The shared materials by name. Renderers and the sky resolve their material names here; a name that is
// not defined resolves to a magenta stand-in (logged), so a typo shows on screen instead of crashing.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/scene/field_json.h"

namespace engine {

class Engine;
class TextureLibrary;
struct ContentError;

class MaterialLibrary {
public:
    /// Becomes ENGINE's MaterialLibrary service; it must not outlive ENGINE.
    explicit MaterialLibrary(Engine& engine);
    /// Withdraws the service.
    ~MaterialLibrary();
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    /// Defines shared material NAME; when NAME is taken, logs an error and returns the existing one.
    MaterialPtr create(const std::string& name, const std::string& shader = "Lit");
    /// The shared material NAME, or null (not logged).
    MaterialPtr find(std::string_view name) const;
    /// True when NAME is defined.
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// The shared material ASSET names; unknown or empty names log an error naming WHO and give the magenta stand-in.
    MaterialPtr resolve(const MaterialAsset& asset, std::string_view who);
    /// Number of defined materials.
    size_t size() const { return materials_.size(); }
    /// Grows whenever a material is defined, so users holding stand-ins know to look again.
    uint64_t revision() const { return revision_; }

    /// Defines the materials of DOC (a list, or an object with a "materials" list) read from FILE; each error is
    /// logged, and the count returned.
    int32_t load(const Json& doc, const std::string& file);
    /// Defines the materials of LIST (found at WHERE in FILE), adding each problem to ERRORS; texture names are
    /// checked against TEXTURES when given.
    void load(const Json& list, const std::string& file, const std::string& where, std::vector<ContentError>& errors,
              const TextureLibrary* textures);

    /// A magenta material named NAME that stands in for one that is missing.
    static MaterialPtr makeFallback(std::string name);
    static constexpr Color kFallbackColor{1.f, 0.f, 1.f, 1.f};

private:
    Engine& engine_;
    std::map<std::string, MaterialPtr, std::less<>> materials_;
    std::map<std::string, MaterialPtr, std::less<>> fallbacks_;  // one stand-in per missing name
    uint64_t revision_ = 0;
};

}  // namespace engine
