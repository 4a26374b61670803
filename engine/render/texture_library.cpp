/*
 * Builds square two-colour textures from recipes and shares them by name. load checks each recipe
 * and hands a sound one to makeNoiseTexture or makeCheckerTexture, which write their texels
 * through Texture::set; add then stores the result as an immutable shared texture. Colours are
 * linear outside a Texture and sRGB bytes inside it, with set and at converting between the two. A
 * faulty recipe is reported and skipped, and the list goes on.
 */
#include "engine/render/texture_library.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/math/noise.h"
#include "engine/render/recipe_reader.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

// The inner clamp keeps the conversion's input within 0 to 1. The outer one catches any slight
// overshoot of its result, which could otherwise pass 255 and not fit the byte.
uint8_t encode(float linear) {
    return static_cast<uint8_t>(std::lround(clamp01(linearToSrgb(clamp01(linear))) * 255.f));
}

// Starts opaque white; both makers below then overwrite every texel.
Texture blank(std::string name, int32_t size) {
    Texture t;
    t.name = std::move(name);
    t.width = t.height = size;
    t.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    return t;
}

}  // namespace

// X and Y are not checked and must lie inside the image. With a width of 64, texel (3, 2) starts
// at byte (2 × 64 + 3) × 4 = 524.
void Texture::set(int32_t x, int32_t y, Color c) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = encode(c.r);
    p[1] = encode(c.g);
    p[2] = encode(c.b);
    // Alpha is a plain fraction and skips the sRGB curve; at reads it back the same way.
    p[3] = static_cast<uint8_t>(std::lround(clamp01(c.a) * 255.f));
}

Color Texture::at(int32_t x, int32_t y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {srgbToLinear(p[0] / 255.f), srgbToLinear(p[1] / 255.f), srgbToLinear(p[2] / 255.f), p[3] / 255.f};
}

Texture makeNoiseTexture(std::string name, int32_t size, Color a, Color b, float scale, float edge, int32_t seed) {
    Texture t = blank(std::move(name), size);
    // The seed moves the window into the noise field, so two recipes with different seeds differ.
    const float ox = 17.31f * static_cast<float>(seed), oy = 5.77f * static_cast<float>(seed);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // U runs from 0 up to SCALE across the image: at size 64 and scale 6, x = 32 gives 3.
            const float u = static_cast<float>(x) / static_cast<float>(size) * scale;
            const float v = static_cast<float>(y) / static_cast<float>(size) * scale;
            // Two octaves give the blotches ragged edges without a visible grid.
            const float n = 0.7f * perlinNoise(u + ox, v + oy) + 0.3f * perlinNoise(2.f * u + oy, 2.f * v + ox);
            t.set(x, y, n < edge ? a : b);
        }
    return t;
}

Texture makeCheckerTexture(std::string name, int32_t size, Color a, Color b, int32_t cells) {
    Texture t = blank(std::move(name), size);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // Integer division picks the square and spreads any remainder: size 10 with 3 cells
            // gives columns 4, 3 and 3 texels wide.
            const int32_t cx = x * cells / size, cy = y * cells / size;
            t.set(x, y, (cx + cy) % 2 == 0 ? a : b);
        }
    return t;
}

TextureLibrary::TextureLibrary(Engine& engine) : engine_(engine) {
    engine_.provide<TextureLibrary>(this);
}

TextureLibrary::~TextureLibrary() {
    // Leaves the service alone when another library has since been registered.
    if (engine_.service<TextureLibrary>() == this) engine_.provide<TextureLibrary>(nullptr);
}

std::shared_ptr<const Texture> TextureLibrary::add(Texture texture) {
    // Copied first, because the move on the next line empties TEXTURE.
    std::string name = texture.name;
    auto stored = std::make_shared<const Texture>(std::move(texture));
    // Replacing a name only swaps the map's pointer; holders of the earlier texture keep it alive
    // and unchanged.
    textures_[name] = stored;
    return stored;
}

std::shared_ptr<const Texture> TextureLibrary::find(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

namespace {

constexpr int32_t kMaxTextureSize = 1024;

}  // namespace

void TextureLibrary::load(const Json& list, const std::string& file, const std::string& where,
                          std::vector<ContentError>& errors) {
    if (!list.is_array()) {
        errors.push_back({file, where, "", 0, "expected a list of textures"});
        return;
    }
    ReadContext ctx;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& def = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        ctx.where = at;
        if (!def.is_object() || !def.contains("name") || !def["name"].is_string()) {
            ctx.fail("every texture is an object with a \"name\"");
            continue;
        }
        const std::string name = def["name"].get<std::string>();
        at += " (" + name + ")";
        ctx.where = at;
        for (auto& [key, value] : def.items())
            if (key != "name" && key != "size" && key != "noise" && key != "checker") ctx.fail("unknown key " + key);
        if (contains(name)) {
            ctx.fail("texture " + name + " is defined twice; the first definition stays");
            continue;
        }
        RecipeReader top{def, ctx, at};
        int32_t size = 64;
        top.read("size", size, false);
        if (size < 1 || size > kMaxTextureSize) {
            ctx.where = at + ".size";
            ctx.fail("a texture is 1 to " + std::to_string(kMaxTextureSize) + " pixels across");
            continue;
        }
        const bool noise = def.contains("noise"), checker = def.contains("checker");
        // True both when neither recipe is given and when both are.
        if (noise == checker) {
            ctx.where = at;
            ctx.fail("give exactly one recipe: \"noise\" or \"checker\"");
            continue;
        }
        // Indexing a const Json needs the key to exist, which the check above has ensured.
        const Json& recipe = def[noise ? "noise" : "checker"];
        const std::string recipeAt = at + (noise ? ".noise" : ".checker");
        if (!recipe.is_object()) {
            ctx.where = recipeAt;
            ctx.fail("expected an object");
            continue;
        }
        RecipeReader r{recipe, ctx, recipeAt};
        std::vector<Color> colours;
        if (!r.read("colours", colours, true)) continue;
        if (colours.size() != 2) {
            ctx.where = recipeAt + ".colours";
            ctx.fail("expected two colours");
            continue;
        }
        // From here a bad value or unknown recipe key stops the texture from being made. Unknown
        // keys beside the recipe were only reported.
        const size_t before = ctx.errors.size();
        if (noise) {
            float scale = 6.f, edge = 0.5f;
            int32_t seed = 0;
            r.read("scale", scale, false);
            r.read("edge", edge, false);
            r.read("seed", seed, false);
            for (auto& [key, value] : recipe.items())
                if (key != "colours" && key != "scale" && key != "edge" && key != "seed") {
                    ctx.where = recipeAt;
                    ctx.fail("unknown key " + key);
                }
            if (ctx.errors.size() == before)
                add(makeNoiseTexture(name, size, colours[0], colours[1], scale, edge, seed));
        } else {
            int32_t cells = 8;
            r.read("cells", cells, false);
            // More cells than texels would lose squares: 128 cells on 64 texels gives cx = 2x,
            // which is always even, so the checks vanish.
            if (cells < 1 || cells > size) {
                ctx.where = recipeAt + ".cells";
                ctx.fail("between 1 and the texture size");
            }
            for (auto& [key, value] : recipe.items())
                if (key != "colours" && key != "cells") {
                    ctx.where = recipeAt;
                    ctx.fail("unknown key " + key);
                }
            if (ctx.errors.size() == before) add(makeCheckerTexture(name, size, colours[0], colours[1], cells));
        }
    }
    for (const std::string& e : ctx.errors) errors.push_back({file, "", "", 0, e});
}

}  // namespace engine
