#include "engine/scene/field_traits.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_object.h"

namespace engine::detail {

Json writeObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return "@" + o->path();
    if (auto* b = dynamic_cast<const Behaviour*>(target)) {
        std::string type = b->type() ? b->type()->name : "?";
        return "@" + b->object().path() + "#" + type;
    }
    return nullptr;
}

Object* readObjectRef(const Json& value, ReadContext& ctx, bool wantObject, bool (*isT)(const Object*),
                      const char* typeName, bool& ok) {
    ok = true;
    if (value.is_null()) return nullptr;
    if (!value.is_string()) {
        ok = false;
        ctx.fail("expected a reference such as \"@Path\", \"@Path#Type\" or \"#Type\"");
        return nullptr;
    }
    if (!ctx.resolve) {
        ok = false;
        ctx.fail("references cannot be resolved here");
        return nullptr;
    }
    std::string error;
    Object* found = ctx.resolve(value.get<std::string>(), error);
    if (!found) {
        ok = false;
        ctx.fail(error.empty() ? "reference " + value.get<std::string>() + " leads nowhere" : error);
        return nullptr;
    }
    Object* adapted = adaptTarget(found, wantObject, isT);
    if (!adapted) {
        ok = false;
        ctx.fail("reference " + value.get<std::string>() + " is not a " + typeName);
    }
    return adapted;
}

std::string enumTypeName(std::type_index type) {
    const EnumInfo* e = Registry::global().findEnum(type);
    return e ? e->name : "enum";
}

Json writeEnum(std::type_index type, int32_t v) {
    const EnumInfo* e = Registry::global().findEnum(type);
    std::string name = e ? e->nameOf(v) : std::string();
    if (name.empty()) return v;
    return name;
}

bool readEnum(std::type_index type, const Json& value, ReadContext& ctx, int32_t& out) {
    const EnumInfo* e = Registry::global().findEnum(type);
    if (value.is_number_integer()) {
        out = value.get<int32_t>();
        if (e && e->nameOf(out).empty()) return ctx.fail(std::to_string(out) + " is no member of " + e->name), false;
        return true;
    }
    if (value.is_string() && e) {
        if (auto v = e->value(value.get<std::string>())) {
            out = *v;
            return true;
        }
        return ctx.fail("\"" + value.get<std::string>() + "\" is no member of " + e->name), false;
    }
    return ctx.fail("expected a member name or number"), false;
}

std::string recordTypeName(std::type_index type) {
    const TypeInfo* t = Registry::global().find(type);
    return t ? t->name : "record";
}

Json writeRecord(std::type_index type, const void* record) {
    const TypeInfo* t = Registry::global().find(type);
    Json out = Json::object();
    if (!t) return out;
    for (const FieldInfo& f : t->fields) out[f.name] = f.ops->write(f.access(const_cast<void*>(record)));
    return out;
}

bool readRecord(std::type_index type, void* record, const Json& value, ReadContext& ctx) {
    const TypeInfo* t = Registry::global().find(type);
    if (!t) return ctx.fail("record type is not registered"), false;
    if (!value.is_object()) return ctx.fail("expected an object of " + t->name + " fields"), false;
    std::string at = ctx.where;
    bool ok = true;
    for (auto& [key, v] : value.items()) {
        ctx.where = at + "." + key;
        const FieldInfo* f = t->field(key);
        if (!f) {
            ctx.fail("unknown field of " + t->name);
            ok = false;
            continue;
        }
        ok = f->ops->read(f->access(record), v, ctx) && ok;
    }
    ctx.where = at;
    return ok;
}

void remapRecord(std::type_index type, void* record, const RefRemap& map) {
    const TypeInfo* t = Registry::global().find(type);
    if (!t) return;
    for (const FieldInfo& f : t->fields)
        if (f.ops->remap) f.ops->remap(f.access(record), map);
}

bool readFloats(const Json& value, ReadContext& ctx, float* out, int minCount, int maxCount, const char* what) {
    if (!value.is_array() || static_cast<int>(value.size()) < minCount || static_cast<int>(value.size()) > maxCount)
        return ctx.fail(std::string("expected ") + what), false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return ctx.fail(std::string("expected numbers in ") + what), false;
        double d = value[i].get<double>();
        if (!(d >= -3.4e38 && d <= 3.4e38)) return ctx.fail(std::string("number out of range in ") + what), false;
    }
    for (size_t i = 0; i < value.size(); ++i) out[i] = value[i].get<float>();
    return true;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool readColour(const Json& value, ReadContext& ctx, Color& out) {
    if (!value.is_string()) {
        Color c;
        if (!readFloats(value, ctx, &c.r, 3, 4, "[r, g, b], [r, g, b, a] or \"#RRGGBB\"")) return false;
        out = c;
        return true;
    }
    const std::string& text = value.get_ref<const std::string&>();
    float channel[4] = {0.f, 0.f, 0.f, 1.f};
    bool ok = text.size() == 7 || text.size() == 9;
    ok = ok && text[0] == '#';
    for (size_t i = 1; ok && i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok) channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    if (!ok) return ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\""), false;
    // Hex colours are written as an artist picks them (sRGB); alpha stays as written.
    out = {srgbToLinear(channel[0]), srgbToLinear(channel[1]), srgbToLinear(channel[2]), channel[3]};
    return true;
}

}  // namespace engine::detail
