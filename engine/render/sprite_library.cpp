/*
 * Turns a folder of sprite recipes and PNGs into named sprites. loadFolder takes the JSON files
 * first: a shape recipe is painted at once, while a model recipe gets a clear placeholder and an
 * entry in models_ for the drawing side. PNGs follow, so setPicture finds the recipe it replaces
 * and can keep its size and border. Both add and setPicture drop a waiting entry of the same name,
 * so a later photograph is not asked for once other art has taken the name. Problems go into a
 * list, and a bad sprite is skipped while the rest still load.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/recipe_reader.h"
#include "engine/render/vector_painter.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Together with kMaxScale this holds a painted texture to 1024 × 4 = 4096 pixels a side.
constexpr float kMaxSpriteSize = 1024.f;  // layout units
constexpr float kMaxScale = 4.f;

// Reads one shape; false (with errors in CTX) when it is not one.
bool readShape(const Json& def, ReadContext& ctx, const std::string& at, VectorShape& out) {
    if (!def.is_object()) {
        ctx.where = at;
        ctx.fail("expected a shape object");
        return false;
    }
    static const std::pair<const char*, VectorShape::Kind> kinds[] = {{"rect", VectorShape::Kind::Rect},
                                                                      {"circle", VectorShape::Kind::Circle},
                                                                      {"polygon", VectorShape::Kind::Polygon},
                                                                      {"line", VectorShape::Kind::Line},
                                                                      {"arc", VectorShape::Kind::Arc}};
    int found = 0;
    const char* kindKey = nullptr;
    for (auto& [key, kind] : kinds)
        if (def.contains(key)) {
            ++found;
            kindKey = key;
            out.kind = kind;
        }
    ctx.where = at;
    // Past this point kindKey is not null and matches out.kind. With both rect and circle given,
    // out.kind would just be the later table entry, so the shape is refused.
    if (found != 1) {
        ctx.fail("give exactly one of rect, circle, polygon, line or arc");
        return false;
    }
    for (auto& [key, value] : def.items())
        if (key != kindKey && key != "radius" && key != "fill" && key != "stroke" && key != "width")
            ctx.fail("unknown key " + key);
    // Counted after the unknown-key loop, so a stray key alone still returns true. The error stays
    // in CTX, though, and loadFolder's own count then drops the whole sprite.
    const size_t before = ctx.errors.size();
    RecipeReader r{def, ctx, at};
    if (out.kind == VectorShape::Kind::Polygon || out.kind == VectorShape::Kind::Line) {
        r.read(kindKey, out.points, true);
        if (out.points.size() < (out.kind == VectorShape::Kind::Polygon ? 3u : 2u)) {
            ctx.where = at + "." + kindKey;
            ctx.fail(out.kind == VectorShape::Kind::Polygon ? "a polygon has 3 corners or more"
                                                            : "a line has 2 points or more");
        }
    } else {
        std::vector<float> n;
        r.read(kindKey, n, true);
        const size_t want = out.kind == VectorShape::Kind::Rect ? 4 : out.kind == VectorShape::Kind::Circle ? 3 : 5;
        if (n.size() != want) {
            ctx.where = at + "." + kindKey;
            ctx.fail(out.kind == VectorShape::Kind::Rect     ? "expected [x, y, width, height]"
                     : out.kind == VectorShape::Kind::Circle ? "expected [x, y, radius]"
                                                             : "expected [x, y, radius, from degrees, to degrees]");
        } else if (out.kind == VectorShape::Kind::Rect) {
            // The second point is an extent, not a corner: [10, 20, 30, 40] starts at (10, 20) and
            // reaches (40, 60).
            out.points = {{n[0], n[1]}, {n[2], n[3]}};
        } else {
            out.points = {{n[0], n[1]}};
            out.radius = n[2];
            if (out.kind == VectorShape::Kind::Arc) out.fromDegrees = n[3], out.toDegrees = n[4];
        }
    }
    // Only a rect reads this key, for its corner rounding; circles and arcs took their radius from
    // the third number above.
    if (out.kind == VectorShape::Kind::Rect) r.read("radius", out.radius, false);
    Color c;
    if (r.read("fill", c, false)) out.fill = c;
    if (r.read("stroke", c, false)) out.stroke = c;
    r.read("width", out.width, false);
    const bool line = out.kind == VectorShape::Kind::Line || out.kind == VectorShape::Kind::Arc;
    ctx.where = at;
    if (!out.fill && !out.stroke) ctx.fail("give a fill or a stroke colour");
    if (line && out.fill) ctx.fail("a line or arc has a stroke, not a fill");
    // Written as a negated comparison so that NaN fails as well.
    if (!(out.width > 0.f)) ctx.fail("width must be above 0");
    return ctx.errors.size() == before;
}

}  // namespace

SpriteLibrary::SpriteLibrary(Engine& engine) : engine_(engine) {
    engine_.provide<SpriteLibrary>(this);
}

SpriteLibrary::~SpriteLibrary() {
    // Withdraws only its own registration, so a library that took over the service in the meantime
    // stays in place.
    if (engine_.service<SpriteLibrary>() == this) engine_.provide<SpriteLibrary>(nullptr);
}

void SpriteLibrary::add(Sprite sprite) {
    // The new sprite brings its own picture, so a photograph still waiting under this name is
    // cancelled.
    std::erase_if(models_, [&](const ModelPicture& m) { return m.sprite == sprite.name; });
    std::string name = sprite.name;
    sprites_[name] = std::move(sprite);
}

bool SpriteLibrary::setPicture(std::string_view name, Texture picture) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return false;
    picture.name = std::string(name);
    // A new texture is made instead of changing the old one, so whoever holds the old pointer
    // keeps an unchanged picture.
    it->second.texture = std::make_shared<const Texture>(std::move(picture));
    std::erase_if(models_, [&](const ModelPicture& m) { return m.sprite == name; });
    return true;
}

// The pointer leads into a map node. Inserting does not move nodes and no method here erases one,
// so it holds as long as the library does, but add and setPicture change the sprite behind it.
const Sprite* SpriteLibrary::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<ContentError> SpriteLibrary::loadFolder(const fs::path& dir) {
    std::vector<ContentError> errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return errors;
    std::vector<fs::path> files, pictures;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting makes the winner among duplicate names predictable:
    // a.json is read before b.json, and the first definition stays.
    std::sort(files.begin(), files.end());
    std::sort(pictures.begin(), pictures.end());

    for (const fs::path& f : files) {
        Json doc;
        if (!readJsonFile(f, doc, errors)) continue;
        if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
            errors.push_back({f.string(), "", "", 0, "expected an object with a \"sprites\" list"});
            continue;
        }
        for (auto& [key, value] : doc.items())
            if (key != "sprites") errors.push_back({f.string(), "", key, 0, "unknown key"});
        const Json& list = doc["sprites"];
        // One context per file, so the errors copied out after the loop carry the right file name.
        ReadContext ctx;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& def = list[i];
            std::string at = "sprites[" + std::to_string(i) + "]";
            ctx.where = at;
            if (!def.is_object() || !def.contains("name") || !def["name"].is_string()) {
                ctx.fail("every sprite is an object with a \"name\"");
                continue;
            }
            const std::string name = def["name"].get<std::string>();
            at += " (" + name + ")";
            ctx.where = at;
            const bool model = def.contains("model");
            for (auto& [key, value] : def.items()) {
                const bool common = key == "name" || key == "size" || key == "scale" || key == "border";
                const bool own =
                    model ? (key == "model" || key == "yaw" || key == "pitch" || key == "background") : key == "shapes";
                if (!common && !own) ctx.fail("unknown key " + key);
            }
            // Only stored sprites count, including those from earlier files or calls. A definition
            // that failed leaves its name free for a later one.
            if (contains(name)) {
                ctx.fail("sprite " + name + " is defined twice; the first definition stays");
                continue;
            }
            // Errors from here on drop the sprite. Unknown keys of the sprite itself were reported
            // before the count, so they do not.
            const size_t before = ctx.errors.size();
            RecipeReader r{def, ctx, at};
            Vec2 size{64.f, 64.f};
            // A single number means a square: 48 gives 48 × 48. Without the key the sprite is 64 ×
            // 64.
            if (def.contains("size") && def["size"].is_number()) {
                float side = 0.f;
                r.read("size", side, true);
                size = {side, side};
            } else {
                r.read("size", size, false);
            }
            float scale = 2.f;
            r.read("scale", scale, false);
            Vec4 border{};
            if (def.contains("border") && def["border"].is_number()) {
                float b = 0.f;
                r.read("border", b, true);
                border = {b, b, b, b};
            } else {
                r.read("border", border, false);
            }
            ctx.where = at;
            // Each range check is a negated "all is well" test, so a NaN is refused too.
            if (!(size.x >= 1.f && size.y >= 1.f && size.x <= kMaxSpriteSize && size.y <= kMaxSpriteSize))
                ctx.fail("size: a sprite is 1 to 1024 units across");
            if (!(scale > 0.f && scale <= kMaxScale)) ctx.fail("scale: between 0 and 4 pixels per unit");
            // Opposite edges are summed: a border of 40 on a size of 64 fails, since 40 + 40 = 80.
            if (!(border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 && border.x + border.z <= size.x &&
                  border.y + border.w <= size.y))
                ctx.fail("border: the edges must fit inside the size");
            if (model) {
                ModelPicture m;
                m.sprite = name;
                m.size = size;
                m.scale = scale;
                r.read("model", m.prefab, true);
                r.read("yaw", m.yaw, false);
                r.read("pitch", m.pitch, false);
                r.read("background", m.background, false);
                if (ctx.errors.size() != before) continue;
                // Until it is photographed the sprite is clear, so nothing wrong shows in its place.
                Texture blank;
                blank.name = name;
                blank.width = blank.height = 1;
                blank.rgba = {0, 0, 0, 0};
                // This must come before the push_back below, because add removes waiting entries
                // of this name and would delete the request just queued.
                add({name, std::make_shared<const Texture>(std::move(blank)), size, border});
                models_.push_back(std::move(m));
                continue;
            }
            std::vector<VectorShape> shapes;
            if (!def.contains("shapes") || !def["shapes"].is_array()) {
                ctx.fail("give a \"shapes\" list or a \"model\"");
                continue;
            }
            const Json& list2 = def["shapes"];
            // The loop goes on after a bad shape so that one run reports the errors of all of
            // them; the check below then drops the sprite. List order is paint order, later shapes
            // on top. An empty list passes and gives a fully clear picture.
            for (size_t k = 0; k < list2.size(); ++k) {
                VectorShape s;
                if (readShape(list2[k], ctx, at + ".shapes[" + std::to_string(k) + "]", s))
                    shapes.push_back(std::move(s));
            }
            if (ctx.errors.size() != before) continue;
            add({name, std::make_shared<const Texture>(paintShapes(name, size, scale, shapes)), size, border});
        }
        for (const std::string& e : ctx.errors) errors.push_back({f.string(), "", "", 0, e});
    }

    // Drawn art takes the place of a recipe of the same name, keeping its size and border.
    for (const fs::path& p : pictures) {
        const std::string name = p.stem().string();
        Texture picture;
        std::string why;
        if (!readPng(p, name, picture, why)) {
            errors.push_back({p.string(), "", "", 0, why});
            continue;
        }
        // PICTURE is passed as a copy, so it is still whole for the add below when no sprite has
        // this name.
        if (setPicture(name, picture)) continue;
        // A PNG without a recipe counts as 2 pixels per unit, the same as the default scale: 128 ×
        // 64 pixels become 64 × 32 units.
        const Vec2 size{static_cast<float>(picture.width) / 2.f, static_cast<float>(picture.height) / 2.f};
        add({name, std::make_shared<const Texture>(std::move(picture)), size, {}});
    }
    return errors;
}

}  // namespace engine
