/*
 * Converts single fields between memory and JSON, steered by the kind in their FieldOps.
 * fieldToJson and fieldFromJson are the entry points; lists and records call back into them for
 * each item or member, so nesting can go to any depth. Readers report through ctx.fail and return
 * false, with ctx.where extended on the way down and restored on the way up so that messages name
 * the exact spot. A plain value is checked before it is stored, but a record may be left partly
 * filled after a failure.
 */
#include "engine/scene/field_json.h"

#include <nlohmann/json.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// An object becomes "@Path" and a behaviour "@Path#Type", with "?" for a type that is not
// registered. Null, or a target of another class, becomes JSON null.
Json writeObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return "@" + o->path();
    if (auto* b = dynamic_cast<const Behaviour*>(target)) {
        std::string type = b->type() ? b->type()->name : "?";
        return "@" + b->object().path() + "#" + type;
    }
    return nullptr;
}

bool readObjectRef(const FieldOps& ops, void* field, const Json& value, ReadContext& ctx) {
    if (value.is_null()) {
        ops.setRef(field, nullptr);
        return true;
    }
    // The comma form used throughout records the failure and then yields false as the return
    // value.
    if (!value.is_string())
        return ctx.fail("expected a reference such as \"@Path\", \"@Path#Type\" or \"#Type\""), false;
    if (!ctx.resolve) return ctx.fail("references cannot be resolved here"), false;
    const std::string text = value.get<std::string>();
    std::string error;
    Object* found = ctx.resolve(text, error);
    if (!found) return ctx.fail(error.empty() ? "reference " + text + " leads nowhere" : error), false;
    // Fits what was found to what the field holds; null means it cannot. setRef comes after every
    // check, so a bad reference leaves the old target in place.
    Object* adapted = detail::adaptTarget(found, ops.refWantsObject, ops.refAccepts);
    if (!adapted) return ctx.fail("reference " + text + " is not a " + ops.refTypeName), false;
    ops.setRef(field, adapted);
    return true;
}

Json writeEnum(const std::type_info& type, int32_t v) {
    const EnumInfo* e = Registry::global().findEnum(type);
    std::string name = e ? e->nameOf(v) : std::string();
    // A value without a name, or of an unregistered enum, is written as its number so that it is
    // not lost.
    if (name.empty()) return v;
    return name;
}

bool readEnum(const std::type_info& type, const Json& value, ReadContext& ctx, int32_t& out) {
    const EnumInfo* e = Registry::global().findEnum(type);
    if (value.is_number_integer()) {
        out = value.get<int32_t>();
        // Numbers pass unchecked for an unregistered enum but must name a member of a registered
        // one. out has already been written by then, so callers must ignore it on failure.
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

Json writeRecord(const std::type_info& type, const void* record) {
    const TypeInfo* t = Registry::global().find(type);
    Json out = Json::object();
    if (!t) return out;
    // access takes a non-const record, hence the cast; the member is only read.
    for (const FieldInfo& f : t->fields) out[f.name] = fieldToJson(*f.ops, f.access(const_cast<void*>(record)));
    return out;
}

// Walks the keys of the JSON, not the fields of the type, so members that are not mentioned keep
// their current values.
bool readRecord(const std::type_info& type, void* record, const Json& value, ReadContext& ctx) {
    const TypeInfo* t = Registry::global().find(type);
    if (!t) return ctx.fail("record type is not registered"), false;
    if (!value.is_object()) return ctx.fail("expected an object of " + t->name + " fields"), false;
    std::string at = ctx.where;
    bool ok = true;
    for (auto& [key, v] : value.items()) {
        // Each key extends the path saved in at, not the previous key's path: with "door" as the
        // start, the keys size and open give "door.size" and "door.open".
        ctx.where = at + "." + key;
        const FieldInfo* f = t->field(key);
        if (!f) {
            ctx.fail("unknown field of " + t->name);
            ok = false;
            continue;
        }
        // The call stands left of && so that it runs even after an earlier failure, and one pass
        // reports all bad fields.
        ok = fieldFromJson(*f->ops, f->access(record), v, ctx) && ok;
    }
    ctx.where = at;
    return ok;
}

// Writes up to maxCount floats from out onward, so out must point to that many adjacent floats.
// Everything is checked in a first loop and stored in a second, which keeps a bad array from
// changing half a vector.
bool readFloats(const Json& value, ReadContext& ctx, float* out, int minCount, int maxCount, const char* what) {
    if (!value.is_array() || static_cast<int>(value.size()) < minCount || static_cast<int>(value.size()) > maxCount)
        return ctx.fail(std::string("expected ") + what), false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return ctx.fail(std::string("expected numbers in ") + what), false;
        double d = value[i].get<double>();
        // The limit lies just below the largest float, so the later narrowing cannot overflow.
        // Written as a negated test, it refuses NaN as well.
        if (!(d >= -3.4e38 && d <= 3.4e38)) return ctx.fail(std::string("number out of range in ") + what), false;
    }
    for (size_t i = 0; i < value.size(); ++i) out[i] = value[i].get<float>();
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads [r, g, b(, a)] as linear values, or "#RRGGBB" / "#RRGGBBAA" as sRGB converted to linear.
bool readColour(const Json& value, ReadContext& ctx, Color& out) {
    if (!value.is_string()) {
        // Read into a fresh Color because three numbers leave alpha unwritten; reading straight
        // into out would keep the field's former alpha.
        Color c;
        if (!readFloats(value, ctx, &c.r, 3, 4, "[r, g, b], [r, g, b, a] or \"#RRGGBB\"")) return false;
        out = c;
        return true;
    }
    const std::string& text = value.get_ref<const std::string&>();
    float channel[4] = {0.f, 0.f, 0.f, 1.f};
    // Seven or nine characters, counting the #, guarantee that every digit has a partner, so
    // text[i + 1] below stays inside the string.
    bool ok = text.size() == 7 || text.size() == 9;
    ok = ok && text[0] == '#';
    for (size_t i = 1; ok && i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        ok = hi >= 0 && lo >= 0;
        // i runs 1, 3, 5, 7 and i / 2 turns that into channels 0 to 3. "#FF8000" gives 255, 128
        // and 0, so 1, about 0.502 and 0, with alpha left at 1.
        if (ok) channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    if (!ok) return ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\""), false;
    // Hex colours are written as an artist picks them (sRGB); alpha stays as written.
    out = {srgbToLinear(channel[0]), srgbToLinear(channel[1]), srgbToLinear(channel[2]), channel[3]};
    return true;
}

bool readInt(int32_t& v, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
        // Read as 64 bits first, so that 3000000000 is reported as out of range and not silently
        // cut to 32 bits.
        auto n = j.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return ctx.fail("integer out of 32-bit range"), false;
        v = static_cast<int32_t>(n);
        return true;
    }
    // A number written with a fraction passes if it is whole: 3.0 is stored as 3, while 3.5 is
    // refused.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d == static_cast<double>(static_cast<int64_t>(d)) && d >= INT32_MIN && d <= INT32_MAX) {
            v = static_cast<int32_t>(d);
            return true;
        }
    }
    return ctx.fail("expected an integer"), false;
}

bool readFloat(float& v, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number"), false;
    double d = j.get<double>();
    // Same bounds as in readFloats, tested on the double before it is narrowed.
    if (!(d >= -3.4e38 && d <= 3.4e38)) return ctx.fail("number out of range"), false;
    v = static_cast<float>(d);
    return true;
}

// No check is made here: T must be the type that ops.kind stands for, or the access is undefined.
template <typename T>
const T& as(const void* field) {
    return *static_cast<const T*>(field);
}
template <typename T>
T& as(void* field) {
    return *static_cast<T*>(field);
}

}  // namespace

Json fieldToJson(const FieldOps& ops, const void* f) {
    switch (ops.kind) {
        case FieldKind::Bool:
            return as<bool>(f);
        case FieldKind::Int:
            return as<int32_t>(f);
        case FieldKind::Float:
            return as<float>(f);
        case FieldKind::String:
            return as<std::string>(f);
        case FieldKind::Vec2:
            return Json::array({as<Vec2>(f).x, as<Vec2>(f).y});
        case FieldKind::Vec3:
            return Json::array({as<Vec3>(f).x, as<Vec3>(f).y, as<Vec3>(f).z});
        case FieldKind::Vec4:
            return Json::array({as<Vec4>(f).x, as<Vec4>(f).y, as<Vec4>(f).z, as<Vec4>(f).w});
        case FieldKind::Color: {
            const Color& c = as<Color>(f);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Rotation: {
            // Rotations are written as Euler angles in degrees, as scene files give them.
            Vec3 e = as<Quat>(f).eulerAngles();
            return Json::array({e.x, e.y, e.z});
        }
        case FieldKind::Asset:
            // assetName wants a non-const field; the name is only copied out.
            return ops.assetName(const_cast<void*>(f));
        case FieldKind::Ref:
            return writeObjectRef(ops.getRef(f));
        case FieldKind::List: {
            // The callback captures nothing and reaches its state through the context pointer, so
            // the item operations and the growing list travel together in this struct.
            struct Out {
                const FieldOps* item;
                Json list = Json::array();
            } out{ops.item};
            ops.writeItems(
                f,
                [](const void* item, void* context) {
                    auto& o = *static_cast<Out*>(context);
                    o.list.push_back(fieldToJson(*o.item, item));
                },
                &out);
            // A member of a local is not moved on return by itself; without the move the whole
            // list would be copied.
            return std::move(out.list);
        }
        case FieldKind::Enum:
            return writeEnum(*ops.cppType, ops.getInt(f));
        case FieldKind::Record:
            return writeRecord(*ops.cppType, f);
    }
    return nullptr;
}

// JSON null is accepted for Ref alone, where it clears the reference; every other kind refuses it.
// A kind outside the switch returns false without a message.
bool fieldFromJson(const FieldOps& ops, void* f, const Json& j, ReadContext& ctx) {
    switch (ops.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return ctx.fail("expected true or false"), false;
            as<bool>(f) = j.get<bool>();
            return true;
        case FieldKind::Int:
            return readInt(as<int32_t>(f), j, ctx);
        case FieldKind::Float:
            return readFloat(as<float>(f), j, ctx);
        case FieldKind::String:
            if (!j.is_string()) return ctx.fail("expected a string"), false;
            as<std::string>(f) = j.get<std::string>();
            return true;
        case FieldKind::Vec2:
            // Passing the address of x relies on the vector's components lying next to each other
            // in memory.
            return readFloats(j, ctx, &as<Vec2>(f).x, 2, 2, "[x, y]");
        case FieldKind::Vec3:
            return readFloats(j, ctx, &as<Vec3>(f).x, 3, 3, "[x, y, z]");
        case FieldKind::Vec4:
            return readFloats(j, ctx, &as<Vec4>(f).x, 4, 4, "[x, y, z, w]");
        case FieldKind::Color:
            return readColour(j, ctx, as<Color>(f));
        case FieldKind::Rotation: {
            // Read into a local first, so the stored rotation is replaced only once all three
            // angles are valid.
            Vec3 e;
            if (!readFloats(j, ctx, &e.x, 3, 3, "Euler angles [x, y, z]")) return false;
            as<Quat>(f) = Quat::euler(e);
            return true;
        }
        case FieldKind::Asset:
            if (!j.is_string()) return ctx.fail("expected a " + ops.typeName() + " name"), false;
            ops.assetName(f) = j.get<std::string>();
            return true;
        case FieldKind::Ref:
            return readObjectRef(ops, f, j, ctx);
        case FieldKind::List: {
            if (!j.is_array()) return ctx.fail("expected a list"), false;
            struct In {
                const FieldOps* item;
                const Json* list;
                ReadContext* ctx;
                // The path as it was on entry. Each item's path is built from it, giving
                // "points[2]" and, for a record inside, "points[2].x".
                std::string at;
            } in{ops.item, &j, &ctx, ctx.where};
            bool ok = ops.readItems(
                f, j.size(),
                [](void* item, size_t i, void* context) {
                    auto& in = *static_cast<In*>(context);
                    in.ctx->where = in.at + "[" + std::to_string(i) + "]";
                    return fieldFromJson(*in.item, item, (*in.list)[i], *in.ctx);
                },
                &in);
            // Restored whatever the outcome, so that the next sibling's messages do not carry this
            // list's last index.
            ctx.where = in.at;
            return ok;
        }
        case FieldKind::Enum: {
            int32_t n = 0;
            if (!readEnum(*ops.cppType, j, ctx, n)) return false;
            ops.setInt(f, n);
            return true;
        }
        case FieldKind::Record:
            return readRecord(*ops.cppType, f, j, ctx);
    }
    return false;
}

}  // namespace engine
