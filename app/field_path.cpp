#include "app/field_path.h"

#include "engine/scene/content_library.h"

namespace app {
namespace {

struct Step {
    bool index;
    std::string key;
    size_t at;
};

// "a[2].b" → a, [2], b
bool splitPath(const std::string& path, std::string& head, std::vector<Step>& steps, std::string& error) {
    size_t i = path.find_first_of(".[");
    head = path.substr(0, i);
    while (i != std::string::npos && i < path.size()) {
        if (path[i] == '.') {
            size_t next = path.find_first_of(".[", i + 1);
            steps.push_back({false, path.substr(i + 1, next - i - 1), 0});
            i = next;
        } else {
            size_t close = path.find(']', i);
            if (close == std::string::npos) return error = "unclosed [ in " + path, false;
            std::string n = path.substr(i + 1, close - i - 1);
            if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
                return error = "bad index [" + n + "] in " + path, false;
            steps.push_back({true, {}, std::stoul(n)});
            i = close + 1;
        }
    }
    return !head.empty() || (error = "empty field path", false);
}

engine::Json* walk(engine::Json& root, const std::vector<Step>& steps, std::string& error) {
    engine::Json* at = &root;
    for (const Step& s : steps) {
        if (s.index) {
            if (!at->is_array() || s.at >= at->size())
                return error = "index [" + std::to_string(s.at) + "] is outside the list", nullptr;
            at = &(*at)[s.at];
        } else {
            if (!at->is_object() || !at->contains(s.key)) return error = "no member " + s.key, nullptr;
            at = &(*at)[s.key];
        }
    }
    return at;
}

}  // namespace

FieldTarget resolveTarget(engine::Engine& engine, const std::string& text, std::string& error) {
    FieldTarget out;
    size_t hash = text.find('#');
    size_t dot = text.find('.', hash == std::string::npos ? 0 : hash);
    if (dot == std::string::npos) return error = "expected TARGET.member in " + text, out;
    std::string target = text.substr(0, dot);
    out.member = text.substr(dot + 1);
    engine::Object* o = nullptr;
    if (hash == std::string::npos) {
        const engine::TypeInfo* type = engine.registry().find(target);
        if (!type) return error = "unknown type " + target, out;
        o = engine.findBehaviourOfType(*type, true);
        if (!o) return error = "no " + target + " in the scene", out;
    } else {
        o = engine::resolveReference(engine, engine.activeScene(), "@" + target, error);
    }
    out.behaviour = dynamic_cast<engine::Behaviour*>(o);
    if (!out.behaviour && error.empty()) error = target + " is not a behaviour";
    return out;
}

std::optional<engine::Json> readField(engine::Behaviour& b, const std::string& path, std::string& error) {
    std::string head;
    std::vector<Step> steps;
    if (!splitPath(path, head, steps, error)) return std::nullopt;
    const engine::TypeInfo* type = b.type();
    const engine::FieldInfo* f = type ? type->field(head) : nullptr;
    if (!f) {
        if (head == "enabled" && steps.empty()) return engine::Json(b.enabled());
        error = (type ? type->name : std::string("behaviour")) + " has no field " + head;
        return std::nullopt;
    }
    engine::Json whole = f->ops->write(f->access(type->self(&b)));
    engine::Json* at = walk(whole, steps, error);
    if (!at) return std::nullopt;
    return *at;
}

bool writeField(engine::Engine& engine, engine::Behaviour& b, const std::string& path, const engine::Json& value,
                std::string& error) {
    std::string head;
    std::vector<Step> steps;
    if (!splitPath(path, head, steps, error)) return false;
    const engine::TypeInfo* type = b.type();
    const engine::FieldInfo* f = type ? type->field(head) : nullptr;
    if (!f) {
        if (head == "enabled" && steps.empty() && value.is_boolean()) {
            b.setEnabled(value.get<bool>());
            return true;
        }
        return error = (type ? type->name : std::string("behaviour")) + " has no field " + head, false;
    }
    void* member = f->access(type->self(&b));
    engine::Json whole = f->ops->write(member);
    engine::Json* at = walk(whole, steps, error);
    if (!at) return false;
    *at = value;
    engine::ReadContext ctx;
    ctx.where = path;
    ctx.resolve = [&](const std::string& text, std::string& err) {
        return engine::resolveReference(engine, engine.activeScene(), text, err);
    };
    if (!f->ops->read(member, whole, ctx)) {
        error = ctx.errors.empty() ? "cannot write " + path : ctx.errors.front();
        return false;
    }
    return true;
}

std::optional<engine::Value> toValue(engine::Engine& engine, const engine::Json& arg, std::string& error) {
    if (arg.is_boolean()) return engine::Value(arg.get<bool>());
    if (arg.is_number_integer()) return engine::Value(arg.get<int32_t>());
    if (arg.is_number()) return engine::Value(arg.get<float>());
    if (arg.is_string()) {
        const std::string s = arg.get<std::string>();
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
