/*
 * Reads and writes values in the running game by a text path, with JSON as the common form.
 * parseTarget() splits the text, resolveTarget() finds the live behaviour or object, and
 * readTarget() or writeTarget() parses the member again and works on what was found. A registered
 * field is turned into JSON as a whole before walk() follows the path's steps inside it, and
 * materials, transforms and animator parameters use the same lookup. A failure leaves a message in
 * the caller's error string and gives an empty, null or false result.
 */
#include "app/field_path.h"

#include <cfloat>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/json_text.h"
#include "engine/render/renderer.h"
#include "engine/scene/content_library.h"

namespace app {
namespace {

using engine::Json;

// Far beyond any list a scene holds, and small enough that no arithmetic on it can overflow.
constexpr std::size_t kMaxIndex = 1u << 30;

// Accepts plain decimal digits only, so a sign, a space or an empty text gives nothing. Leading
// zeros are allowed: "007" is 7. A number too big for size_t fails in from_chars, and one that
// fits but exceeds kMaxIndex is refused after it; kMaxIndex itself passes.
std::optional<std::size_t> parseIndex(const std::string& digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n > kMaxIndex) return std::nullopt;
    return n;
}

// Follows the steps down from the root and returns a pointer into that same JSON, not a copy, so
// the root must outlive the result. With a mutable root the caller can assign through the pointer,
// as writeTarget() does. No steps means the root itself.
template <typename J>  // Json or const Json
J* walk(J& root, const std::vector<FieldPath::Step>& steps, std::string& error) {
    J* at = &root;
    for (const FieldPath::Step& s : steps) {
        if (s.index) {
            // The check has to come before the [] below: on a mutable array, indexing past the end
            // would grow the list with nulls instead of failing. In a list of 3, index 2 is the
            // last one accepted. The comma expression sets the error first and then returns null.
            if (!at->is_array() || s.at >= at->size())
                return error = "index [" + std::to_string(s.at) + "] is outside the list", nullptr;
            at = &(*at)[s.at];
        } else {
            // Asking contains() first keeps a mistyped name from being added as a new null member,
            // which is what [] does on a mutable object.
            if (!at->is_object() || !at->contains(s.key)) return error = "no member " + s.key, nullptr;
            at = &(*at)[s.key];
        }
    }
    return at;
}

// A value of a registered field type as data shows it.
template <typename T>
Json toJson(const T& value) {
    return engine::fieldToJson(engine::fieldOps<T>(), &value);
}

// Returns a copy of the element, so callers may pass a temporary as the root.
std::optional<Json> walked(const Json& root, const FieldPath& path, std::string& error) {
    const Json* at = walk(root, path.steps, error);
    if (!at) return std::nullopt;
    return *at;
}

// Rotations are shown as Euler angles, both in world and local form. The head is matched before
// the argument is looked at, so an unknown name is reported as such even when it carries
// parentheses.
std::optional<Json> readTransform(engine::SceneObject& o, const FieldPath& path, std::string& error) {
    const engine::Transform& t = o.transform();
    Json value;
    if (path.head == "position")
        value = toJson(t.position());
    else if (path.head == "rotation")
        value = toJson(t.eulerAngles());
    else if (path.head == "localPosition")
        value = toJson(t.localPosition());
    else if (path.head == "localRotation")
        value = toJson(t.localEulerAngles());
    else if (path.head == "localScale")
        value = toJson(t.localScale());
    else
        return error = o.path() + " has no " + path.head +
                       " (position, rotation, localPosition, localRotation, localScale)",
               std::nullopt;
    if (path.argument) return error = path.head + " takes no argument", std::nullopt;
    return walked(value, path, error);
}

// Lays a material out as nested objects keyed by property name, so that "material.floats.NAME" is
// walked like any other path. Textures appear by name only. A property whose name holds a dot or
// an opening bracket cannot be reached this way, because parseFieldPath() splits the text there.
Json materialJson(const engine::Material& m) {
    Json colors = Json::object(), textures = Json::object(), floats = Json::object(), vectors = Json::object();
    for (auto& p : m.colors()) colors[p.name] = toJson(p.value);
    for (auto& p : m.textures()) textures[p.name] = p.value.name;
    for (auto& p : m.floats()) floats[p.name] = p.value;
    for (auto& p : m.vectors()) vectors[p.name] = toJson(p.value);
    return {{"name", m.name()}, {"shader", m.shader()}, {"color", toJson(m.color())}, {"texture", m.mainTexture().name},
            {"colors", colors}, {"textures", textures}, {"floats", floats},           {"vectors", vectors}};
}

// The material a slot draws with, without making the renderer's own copy as material() would.
std::optional<Json> readMaterial(engine::Renderer& r, const FieldPath& path, std::string& error) {
    // Without an argument the first slot is meant: "material.color" reads slot 0,
    // "material(1).texture" slot 1.
    std::size_t slot = 0;
    if (path.argument) {
        auto n = parseIndex(*path.argument);
        if (!n) return error = "material(" + *path.argument + "): expected a slot number", std::nullopt;
        slot = *n;
    }
    const auto& materials = r.sharedMaterials();
    // A slot inside the list may still hold no material, so both cases are ruled out before the
    // pointer is followed.
    if (slot >= materials.size() || !materials[slot])
        return error =
                   "no material in slot " + std::to_string(slot) + " (" + std::to_string(materials.size()) + " slots)",
               std::nullopt;
    return walked(materialJson(*materials[slot]), path, error);
}

// Needs path.argument to be set, which readTarget() checks before calling. The first parameter
// with the name decides: if its type does not fit the head, the search ends with an error.
std::optional<Json> readParameter(engine::Animator& a, const FieldPath& path, std::string& error) {
    using Type = engine::AnimatorParameterType;
    const std::string& name = *path.argument;
    for (const engine::AnimatorParameter& p : a.parameters()) {
        if (p.name != name) continue;
        // Triggers are read through getBool() like booleans, so "bool(NAME)" and "trigger(NAME)"
        // are interchangeable for both types. The values are plain scalars, so a further step such
        // as ".x" fails in walk().
        const bool boolean = p.type == Type::Bool || p.type == Type::Trigger;
        if ((path.head == "bool" || path.head == "trigger") && boolean)
            return walked(Json(a.getBool(name)), path, error);
        if (path.head == "float" && p.type == Type::Float) return walked(Json(a.getFloat(name)), path, error);
        if (path.head == "int" && p.type == Type::Int) return walked(Json(a.getInteger(name)), path, error);
        return error = "parameter " + name + " is not a " + path.head, std::nullopt;
    }
    return error = "the Animator has no parameter " + name, std::nullopt;
}

}  // namespace

// Cuts the text from left to right, with i on the character that opens the next part, or npos when
// nothing is left. For "_levelstats[2].levelTime" the head is "_levelstats", '[' at position 11
// gives index 2, and '.' at position 14 gives the key "levelTime". Only the syntax is checked;
// whether such a member exists is found out later.
std::optional<FieldPath> parseFieldPath(const std::string& text, std::string& error) {
    // Catches brackets left inside a name, since names are cut only at the characters that start a
    // new part. It also limits parentheses to the head: in "a.b(c)" the key would be "b(c)", which
    // is refused.
    auto stray = [&](const std::string& name) {
        std::size_t at = name.find_first_of("])(");
        if (at == std::string::npos) return false;
        error = "unexpected '" + std::string(1, name[at]) + "' in \"" + text + "\"";
        return true;
    };
    FieldPath out;
    std::size_t i = text.find_first_of(".[(");
    out.head = text.substr(0, i);
    if (out.head.empty()) return error = "empty field name in \"" + text + "\"", std::nullopt;
    if (stray(out.head)) return std::nullopt;
    if (i != std::string::npos && text[i] == '(') {
        std::size_t close = text.find(')', i);
        if (close == std::string::npos) return error = "unclosed ( in \"" + text + "\"", std::nullopt;
        // The argument is taken as it stands up to the first ')', so it may hold dots, spaces or
        // '[' but no closing parenthesis.
        out.argument = text.substr(i + 1, close - i - 1);
        if (out.argument->empty()) return error = "empty () in \"" + text + "\"", std::nullopt;
        i = close + 1;
        if (i == text.size()) i = std::string::npos;
    }
    while (i != std::string::npos && i < text.size()) {
        if (text[i] == '.') {
            std::size_t next = text.find_first_of(".[", i + 1);
            std::string key = text.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
            // Covers a doubled dot as well as one at the end: "a..b" and "a." both give an empty
            // key.
            if (key.empty()) return error = "empty member name in \"" + text + "\"", std::nullopt;
            if (stray(key)) return std::nullopt;
            out.steps.push_back({false, std::move(key), 0});
            i = next;
        } else if (text[i] == '[') {
            std::size_t close = text.find(']', i);
            if (close == std::string::npos) return error = "unclosed [ in \"" + text + "\"", std::nullopt;
            std::string digits = text.substr(i + 1, close - i - 1);
            auto n = parseIndex(digits);
            // The digits are cut to 24 characters to keep the message short when the text is very
            // long.
            if (!n)
                return error = "index [" + digits.substr(0, 24) + "] is not a number from 0 to " +
                               std::to_string(kMaxIndex),
                       std::nullopt;
            out.steps.push_back({true, {}, *n});
            i = close + 1;
        } else {
            // Reached only after a closing bracket or parenthesis, as in "a[1]b", where 'b'
            // neither starts a member nor an index.
            return error = "unexpected '" + std::string(1, text[i]) + "' in \"" + text + "\"", std::nullopt;
        }
    }
    return out;
}

// Recognises the three forms by their marks. A '#' decides first, so "@A/B#Type.member" and
// "A/B#Type.member" mean the same; without it a leading '@' means the object itself, and anything
// else is a type name.
std::optional<TargetText> parseTarget(const std::string& text, std::string& error) {
    TargetText out;
    std::string rest = text;
    bool object = !rest.empty() && rest[0] == '@';
    if (object) rest.erase(0, 1);
    std::size_t hash = rest.find('#');
    std::size_t dot;
    if (hash != std::string::npos) {
        out.kind = TargetText::PathAndType;
        out.path = rest.substr(0, hash);
        // Searching from the '#' onwards leaves dots in the scene path alone.
        dot = rest.find('.', hash);
        out.type = rest.substr(hash + 1, dot == std::string::npos ? std::string::npos : dot - hash - 1);
        if (out.path.empty() || out.type.empty()) return error = "expected PATH#Type.member in " + text, std::nullopt;
    } else if (object) {
        out.kind = TargetText::Object;
        // Object names may hold dots; the member starts after the last path segment.
        std::size_t slash = rest.rfind('/');
        // In "@Level.1/Door.position" the search starts at the slash, giving the path
        // "Level.1/Door" and the member "position". The last name itself ends at its first dot.
        dot = rest.find('.', slash == std::string::npos ? 0 : slash);
        out.path = rest.substr(0, dot);
        if (out.path.empty()) return error = "expected @PATH.member in " + text, std::nullopt;
    } else {
        dot = rest.find('.');
        out.type = rest.substr(0, dot);
        if (out.type.empty()) return error = "expected Type.member in " + text, std::nullopt;
    }
    // This must come before the next line: npos + 1 wraps to 0, and the whole text would be taken
    // as the member.
    if (dot == std::string::npos) return error = "expected TARGET.member in " + text, std::nullopt;
    out.member = rest.substr(dot + 1);
    // Parsed only to report bad syntax early. The result is dropped, because the target keeps the
    // member as text.
    if (!parseFieldPath(out.member, error)) return std::nullopt;
    return out;
}

// Sets at most one of the two pointers, and a caller tells failure by both being null. They are
// plain pointers into the scene and do not keep what they point at alive.
FieldTarget resolveTarget(engine::Engine& engine, const TargetText& target, std::string& error) {
    FieldTarget out;
    out.member = target.member;
    switch (target.kind) {
        case TargetText::Type: {
            const engine::TypeInfo* type = engine.registry().find(target.type);
            if (!type) return error = "unknown type " + target.type, out;
            out.behaviour = engine.findBehaviourOfType(*type, true);
            if (!out.behaviour) error = "no " + target.type + " in the scene";
            return out;
        }
        case TargetText::PathAndType: {
            std::string text = "@" + target.path + "#" + target.type;
            engine::Object* o = engine::resolveReference(engine, engine.activeScene(), text, error);
            out.behaviour = dynamic_cast<engine::Behaviour*>(o);
            // A message from resolveReference() is kept; this one is for an object that was found
            // but is of another kind.
            if (!out.behaviour && error.empty()) error = text + " is not a behaviour";
            return out;
        }
        case TargetText::Object:
            out.object = engine.activeScene().find(target.path);
            // When both scenes have something at the path, the active scene's object wins.
            if (!out.object) out.object = engine.persistentScene().find(target.path);
            if (!out.object) error = "nothing at " + target.path;
            return out;
    }
    return out;
}

// Looks names up in a fixed order: transform values for an object, then registered fields, then
// the built-in names. A registered field called "enabled" or "material" therefore hides the
// built-in one.
std::optional<Json> readTarget(const FieldTarget& target, std::string& error) {
    auto path = parseFieldPath(target.member, error);
    if (!path) return std::nullopt;
    if (target.object) return readTransform(*target.object, *path, error);
    if (!target.behaviour) return error = "no target", std::nullopt;
    engine::Behaviour& b = *target.behaviour;
    const engine::TypeInfo* type = b.type();
    if (const engine::FieldInfo* f = type ? type->field(path->head) : nullptr) {
        if (path->argument) return error = path->head + " is a field, not a call", std::nullopt;
        return walked(engine::fieldToJson(*f->ops, f->access(type->self(&b))), *path, error);
    }
    if (path->head == "enabled" && !path->argument && path->steps.empty()) return Json(b.enabled());
    if (auto* r = dynamic_cast<engine::Renderer*>(&b); r && path->head == "material")
        return readMaterial(*r, *path, error);
    auto* animator = dynamic_cast<engine::Animator*>(&b);
    const bool parameter =
        path->head == "bool" || path->head == "float" || path->head == "int" || path->head == "trigger";
    // All three conditions count, so "float" without parentheses, or on something other than an
    // Animator, ends in the "has no field" message below.
    if (animator && parameter && path->argument) return readParameter(*animator, *path, error);
    error = (type ? type->name : std::string("behaviour")) + " has no field " + path->head;
    return std::nullopt;
}

// Changes a part of a field by rewriting all of it: the field becomes JSON, the addressed element
// is replaced, and the result is read back into the member. Setting "_levelstats[2].levelTime"
// thus converts the whole list both ways. An index past the end is refused by walk(), so a list
// grows only when it is itself given a new value.
bool writeTarget(engine::Engine& engine, const FieldTarget& target, const Json& value, std::string& error) {
    auto path = parseFieldPath(target.member, error);
    if (!path) return false;
    if (!target.behaviour) return error = "only a behaviour's fields can be set", false;
    engine::Behaviour& b = *target.behaviour;
    const engine::TypeInfo* type = b.type();
    const engine::FieldInfo* f = type ? type->field(path->head) : nullptr;
    if (!f || path->argument) {
        // The one name that can be set without being a registered field. A value that is not a
        // boolean, such as 1, falls through to the error.
        if (path->head == "enabled" && !path->argument && path->steps.empty() && value.is_boolean()) {
            b.setEnabled(value.get<bool>());
            return true;
        }
        return error = (type ? type->name : std::string("behaviour")) + " has no field " + path->head, false;
    }
    void* member = f->access(type->self(&b));
    Json whole = engine::fieldToJson(*f->ops, member);
    // With no steps this is the whole field, and the value then replaces all of it.
    Json* at = walk(whole, path->steps, error);
    if (!at) return false;
    *at = value;
    engine::ReadContext ctx;
    ctx.where = target.member;
    // The references captured here are used only while fieldFromJson() runs below, as the context
    // does not outlive this call.
    ctx.resolve = [&](const std::string& text, std::string& err) {
        return engine::resolveReference(engine, engine.activeScene(), text, err);
    };
    if (!engine::fieldFromJson(*f->ops, member, whole, ctx)) {
        error = ctx.errors.empty() ? "cannot write " + target.member : ctx.errors.front();
        return false;
    }
    return true;
}

// The JSON type picks the argument type, so 2 becomes an integer and 2.0 a float. Lists and
// objects are refused.
std::optional<engine::Value> toValue(engine::Engine& engine, const Json& arg, std::string& error) {
    if (arg.is_boolean()) return engine::Value(arg.get<bool>());
    // Has to be tested before is_number(), which is true for integers as well and would turn them
    // into floats.
    if (arg.is_number_integer()) {  // unsigned ones too
        auto n = engine::jsonInt32(arg);
        if (!n) return error = "the argument " + arg.dump() + " is not a 32-bit integer", std::nullopt;
        return engine::Value(*n);
    }
    if (arg.is_number()) {
        double d = arg.get<double>();
        // The range is checked on the double, because converting one beyond float's range is
        // undefined. The negated form also refuses NaN, which fails both comparisons.
        if (!(d >= -FLT_MAX && d <= FLT_MAX))
            return error = "the argument " + arg.dump() + " is out of range", std::nullopt;
        return engine::Value(static_cast<float>(d));
    }
    if (arg.is_string()) {
        const std::string s = arg.get<std::string>();
        // Looks at the first character only. A text starting with '@' is taken as a reference and
        // never passed on as a string, and one that resolves to nothing is an error.
        if (s.rfind('@', 0) == 0) {
            engine::Object* o = engine::resolveReference(engine, engine.activeScene(), s, error);
            if (!o) return std::nullopt;
            return engine::Value(engine::Ref<engine::Object>(o));
        }
        return engine::Value(s);
    }
    if (arg.is_null()) return engine::Value{};
    error = "an argument is a number, string, boolean or \"@PATH\"";
    return std::nullopt;
}

}  // namespace app
