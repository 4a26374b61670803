// Textures by name: small procedural images (two-tone noise for camouflage, checkers) made from recipes in the
// material files. Pixels are kept sRGB-encoded, four bytes each, rows from the bottom.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/field_json.h"

namespace engine {

class Engine;
struct ContentError;

struct Texture {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4, sRGB-encoded

    /// Sets the texel at (X, Y) to the linear colour C.
    void set(int32_t x, int32_t y, Color c);
    /// The texel at (X, Y) as a linear colour.
    Color at(int32_t x, int32_t y) const;
};

/// Two-tone noise: COLOURS[0] where the noise is under EDGE, COLOURS[1] above it, SCALE noise cells across.
Texture makeNoiseTexture(std::string name, int32_t size, Color a, Color b, float scale, float edge, int32_t seed);
/// A checkerboard of CELLS × CELLS squares in A and B.
Texture makeCheckerTexture(std::string name, int32_t size, Color a, Color b, int32_t cells);

class TextureLibrary {
public:
    /// Becomes ENGINE's TextureLibrary service; it must not outlive ENGINE.
    explicit TextureLibrary(Engine& engine);
    /// Withdraws the service.
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    /// Adds TEXTURE under its name, replacing an earlier one of that name; the stored texture.
    std::shared_ptr<const Texture> add(Texture texture);
    /// The texture NAME, or null (not logged).
    std::shared_ptr<const Texture> find(std::string_view name) const;
    /// True when NAME is defined.
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    /// Makes the textures of the recipe list LIST (found at WHERE in FILE); each problem is added to ERRORS.
    void load(const Json& list, const std::string& file, const std::string& where, std::vector<ContentError>& errors);

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace engine
