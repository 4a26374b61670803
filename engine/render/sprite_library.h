// Sprites by name: the pictures images show (icons, button faces, panels, the aim cross, weapon pictures). They
// come from the sprite files (content/sprites/*.json): vector shapes painted at start, or a model of the content
// that the drawing side photographs once it can draw. A PNG of the same name in that folder replaces either, so
// drawn art can take over one sprite at a time.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/texture_library.h"

namespace engine {

class Engine;
struct ContentError;

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    Vec2 size;    // natural size in layout units
    Vec4 border;  // left, bottom, right, top in layout units: edges every image but a filled one keeps unstretched
};

/// A sprite that is a picture of a prefab, taken by the drawing side.
struct ModelPicture {
    std::string sprite;
    std::string prefab;
    Vec2 size;          // layout units
    float scale = 2.f;  // texture pixels per unit
    float yaw = 0.f;    // degrees the model is turned about y before it is photographed
    float pitch = 0.f;  // degrees the view looks down on it
    Color background{0, 0, 0, 0};
};

class SpriteLibrary {
public:
    /// Becomes ENGINE's SpriteLibrary service; it must not outlive ENGINE.
    explicit SpriteLibrary(Engine& engine);
    /// Withdraws the service.
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// Reads every sprite file and PNG of DIR (a missing folder has none); the problems found.
    std::vector<ContentError> loadFolder(const std::filesystem::path& dir);
    /// Adds or replaces SPRITE.
    void add(Sprite sprite);
    /// Replaces the picture of sprite NAME, keeping its size and border; false when there is no such sprite.
    bool setPicture(std::string_view name, Texture picture);
    /// The sprite NAME, or null.
    const Sprite* find(std::string_view name) const;
    /// True when NAME is defined.
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// The sprites still waiting for their photograph (a PNG of the same name takes their place).
    const std::vector<ModelPicture>& modelPictures() const { return models_; }

private:
    Engine& engine_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::vector<ModelPicture> models_;
};

/// The PNG file PATH as a texture named NAME (rows from the bottom); false with why in ERROR.
bool readPng(const std::filesystem::path& path, std::string name, Texture& out, std::string& error);

}  // namespace engine
