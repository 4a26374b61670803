#include "engine/render/material_library.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/texture_library.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace engine {

MaterialLibrary::MaterialLibrary(Engine& engine) : engine_(engine) {
    engine_.provide<MaterialLibrary>(this);
}

MaterialLibrary::~MaterialLibrary() {
    // Another library may have taken the service slot since, so it is cleared only while it still
    // points here.
    if (engine_.service<MaterialLibrary>() == this) engine_.provide<MaterialLibrary>(nullptr);
}

MaterialPtr MaterialLibrary::create(const std::string& name, const std::string& shader) {
    if (auto it = materials_.find(name); it != materials_.end()) {
        log::error("material library: material {} is already defined; the first definition stays", name);
        return it->second;
    }
    auto m = std::make_shared<Material>(name, shader);
    materials_.emplace(name, m);
    ++revision_;
    return m;
}

MaterialPtr MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

MaterialPtr MaterialLibrary::resolve(const MaterialAsset& asset, std::string_view who) {
    if (MaterialPtr m = find(asset.name)) return m;
    if (asset.name.empty())
        log::error("{}: no material named; showing the magenta stand-in", who);
    else
        log::error("{}: material {} is not defined; showing the magenta stand-in", who, asset.name);
    auto it = fallbacks_.find(asset.name);
    if (it == fallbacks_.end()) it = fallbacks_.emplace(asset.name, makeFallback(asset.name)).first;
    return it->second;
}

MaterialPtr MaterialLibrary::makeFallback(std::string name) {
    auto m = std::make_shared<Material>(std::move(name), "Unlit");
    m->setColor(kFallbackColor);
    return m;
}

namespace {

// Reads one "kind": {"_Name": value, …} block of a material definition through the field readers.
template <typename T, typename Store>
void readBlock(const Json& def, const char* kind, ReadContext& ctx, Store store) {
    if (!def.contains(kind)) return;
    const std::string at = ctx.where;
    const Json& block = def[kind];
    if (!block.is_object()) {
        ctx.where = at + "." + kind;
        ctx.fail("expected an object of named values");
        ctx.where = at;
        return;
    }
    for (auto& [key, value] : block.items()) {
        // For the first material, named rock, the path becomes materials[0] (rock).colours._Color.
        ctx.where = at + "." + kind + "." + key;
        T v{};
        // A value that fails to read is not stored, so the property stays unset or keeps its
        // earlier value.
        if (fieldFromJson(fieldOps<T>(), &v, value, ctx)) store(key, v);
    }
    ctx.where = at;
}

// Reads the shorthand KEY of DEF (one value of type T) and hands it to STORE.
template <typename T, typename Store>
void readShorthand(const Json& def, const char* key, ReadContext& ctx, Store store) {
    if (!def.contains(key)) return;
    const std::string at = ctx.where;
    ctx.where = at + "." + key;
    T v{};
    if (fieldFromJson(fieldOps<T>(), &v, def[key], ctx)) store(v);
    ctx.where = at;
}

// Must list every key that load reads: one missing here would still be applied but also reported
// as unknown.
constexpr const char* kMaterialKeys[] = {"name",          "shader",        "colour",  "emission",    "texture",
                                         "textureTiling", "textureOffset", "blend",   "doubleSided", "colours",
                                         "vectors",       "numbers",       "textures"};

bool knownMaterialKey(const std::string& key) {
    for (const char* k : kMaterialKeys)
        if (key == k) return true;
    return false;
}

void readBlend(const Json& def, ReadContext& ctx, Material& m) {
    if (!def.contains("blend")) return;
    const Json& v = def["blend"];
    // A value that is not a string becomes empty text, which matches no mode and ends in the error
    // branch; the material then keeps its current blend.
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    if (text == "opaque")
        m.setBlend(BlendMode::Opaque);
    else if (text == "transparent")
        m.setBlend(BlendMode::Transparent);
    else if (text == "additive")
        m.setBlend(BlendMode::Additive);
    else {
        const std::string at = ctx.where;
        ctx.where = at + ".blend";
        ctx.fail("expected \"opaque\", \"transparent\" or \"additive\"");
        ctx.where = at;
    }
}

// Reports names the library lacks but leaves them on the material. The main texture appears here
// as _MainTex even when the shorthand key set it.
void checkTextures(const Material& m, const TextureLibrary& textures, ReadContext& ctx) {
    for (const auto& t : m.textures())
        if (!t.value.empty() && !textures.contains(t.value.name)) {
            const std::string at = ctx.where;
            ctx.where = at + ".textures." + t.name;
            ctx.fail("texture " + t.value.name + " is not defined");
            ctx.where = at;
        }
}

}  // namespace

int32_t MaterialLibrary::load(const Json& doc, const std::string& file) {
    std::vector<ContentError> errors;
    // Both document shapes go through the same loader; the null texture library means texture
    // names are not checked here.
    const bool wrapped = doc.is_object() && doc.contains("materials");
    load(wrapped ? doc["materials"] : doc, file, wrapped ? "materials" : "", errors, nullptr);
    for (const ContentError& e : errors) log::error("{}", e.text());
    return static_cast<int32_t>(errors.size());
}

void MaterialLibrary::load(const Json& list, const std::string& file, const std::string& where,
                           std::vector<ContentError>& errors, const TextureLibrary* textures) {
    if (!list.is_array()) {
        errors.push_back({file, where, "", 0, "expected a list of materials"});
        return;
    }
    ReadContext ctx;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& def = list[i];
        ctx.where = where + "[" + std::to_string(i) + "]";
        if (!def.is_object() || !def.contains("name") || !def["name"].is_string()) {
            ctx.fail("every material is an object with a \"name\"");
            continue;
        }
        const std::string name = def["name"].get<std::string>();
        ctx.where += " (" + name + ")";
        for (auto& [key, value] : def.items())
            if (!knownMaterialKey(key)) ctx.fail("unknown key " + key);
        std::string shader = "Lit";
        if (def.contains("shader")) {
            if (def["shader"].is_string())
                shader = def["shader"].get<std::string>();
            else
                ctx.fail("shader: expected a string");
        }
        // Tested before create, which would hand back the existing material and let this
        // definition overwrite its values.
        if (contains(name)) {
            ctx.fail("material " + name + " is defined twice; the first definition stays");
            continue;
        }
        MaterialPtr m = create(name, shader);
        readShorthand<Color>(def, "colour", ctx, [&](Color v) { m->setColor(v); });
        readShorthand<Color>(def, "emission", ctx, [&](Color v) { m->setEmission(v); });
        readShorthand<TextureAsset>(def, "texture", ctx, [&](const TextureAsset& v) { m->setMainTexture(v); });
        readShorthand<Vec2>(def, "textureTiling", ctx, [&](Vec2 v) {
            // Tiling fills x and y and keeps the offset in z and w. Tiling (4, 2) on a fresh
            // material gives (4, 2, 0, 0), and a textureOffset of (0.5, 0) then gives (4, 2, 0.5,
            // 0).
            const Vec4 st = m->mainTextureTransform();
            m->setVector(Material::kMainTextureTransform, {v.x, v.y, st.z, st.w});
        });
        readShorthand<Vec2>(def, "textureOffset", ctx, [&](Vec2 v) { m->setMainTextureOffset(v); });
        readShorthand<bool>(def, "doubleSided", ctx, [&](bool v) { m->setDoubleSided(v); });
        readBlend(def, ctx, *m);
        // The blocks run after the shorthands, so a property set both ways takes the block's
        // value: colours._Color wins over colour.
        readBlock<Color>(def, "colours", ctx, [&](const std::string& k, Color v) { m->setColor(k, v); });
        readBlock<Vec4>(def, "vectors", ctx, [&](const std::string& k, Vec4 v) { m->setVector(k, v); });
        readBlock<float>(def, "numbers", ctx, [&](const std::string& k, float v) { m->setFloat(k, v); });
        readBlock<TextureAsset>(def, "textures", ctx,
                                [&](const std::string& k, const TextureAsset& v) { m->setTexture(k, v); });
        if (textures) checkTextures(*m, *textures, ctx);
    }
    for (const std::string& e : ctx.errors) errors.push_back({file, "", "", 0, e});
}

}  // namespace engine
