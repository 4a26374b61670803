#include "engine/render/material_library.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {

MaterialLibrary::MaterialLibrary(Engine& engine) : engine_(engine) {
    engine_.provide<MaterialLibrary>(this);
}

MaterialLibrary::~MaterialLibrary() {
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
        ctx.where = at + "." + kind + "." + key;
        T v{};
        if (fieldFromJson(fieldOps<T>(), &v, value, ctx)) store(key, v);
    }
    ctx.where = at;
}

}  // namespace

int32_t MaterialLibrary::load(const Json& doc, const std::string& file) {
    ReadContext ctx;
    const Json* list = &doc;
    std::string prefix;
    if (doc.is_object() && doc.contains("materials")) {
        list = &doc["materials"];
        prefix = "materials";
    }
    if (!list->is_array()) {
        log::error("{}: expected a list of materials", file);
        return 1;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& def = (*list)[i];
        ctx.where = prefix + "[" + std::to_string(i) + "]";
        if (!def.is_object() || !def.contains("name") || !def["name"].is_string()) {
            ctx.fail("every material is an object with a \"name\"");
            continue;
        }
        const std::string name = def["name"].get<std::string>();
        ctx.where += " (" + name + ")";
        for (auto& [key, value] : def.items())
            if (key != "name" && key != "shader" && key != "colours" && key != "vectors" && key != "numbers" &&
                key != "textures")
                ctx.fail("unknown key " + key);
        std::string shader = "Lit";
        if (def.contains("shader")) {
            if (def["shader"].is_string())
                shader = def["shader"].get<std::string>();
            else
                ctx.fail("shader: expected a string");
        }
        if (contains(name)) {
            ctx.fail("material " + name + " is defined twice; the first definition stays");
            continue;
        }
        MaterialPtr m = create(name, shader);
        readBlock<Color>(def, "colours", ctx, [&](const std::string& k, Color v) { m->setColor(k, v); });
        readBlock<Vec4>(def, "vectors", ctx, [&](const std::string& k, Vec4 v) { m->setVector(k, v); });
        readBlock<float>(def, "numbers", ctx, [&](const std::string& k, float v) { m->setFloat(k, v); });
        readBlock<TextureAsset>(def, "textures", ctx,
                                [&](const std::string& k, const TextureAsset& v) { m->setTexture(k, v); });
    }
    for (const std::string& e : ctx.errors) log::error("{}: {}", file, e);
    return static_cast<int32_t>(ctx.errors.size());
}

}  // namespace engine
