// What scenarios point at: "Type.member" (the single behaviour of that type), "Path#Type.member", or "@Path.member"
// (the object itself). A member is a registered field path into records and lists ("_levelstats[2].levelTime"),
// "enabled", a method name (for calls), an object's "position", "rotation", "localPosition", "localRotation" or
// "localScale", a renderer's "material.color" ("material(1).texture" for another slot), or an animator's
// "bool(NAME)", "float(NAME)", "int(NAME)" or "trigger(NAME)".
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/field_json.h"

namespace app {

/// A member path taken apart: HEAD, its argument in parentheses, then ".name" and "[index]" steps.
struct FieldPath {
    struct Step {
        bool index;
        std::string key;
        std::size_t at;
    };
    std::string head;
    std::optional<std::string> argument;  // "Sit" in "bool(Sit)"
    std::vector<Step> steps;
};

/// Takes TEXT apart; nothing with ERROR when it is malformed or an index is out of range.
std::optional<FieldPath> parseFieldPath(const std::string& text, std::string& error);

/// A target text taken apart, checked for form but not yet looked up in a scene.
struct TargetText {
    enum Kind { Type, PathAndType, Object } kind = Type;
    std::string path;  // scene path, for PathAndType and Object
    std::string type;  // type name, for Type and PathAndType
    std::string member;
};

/// Takes TEXT apart; nothing with ERROR when it is malformed.
std::optional<TargetText> parseTarget(const std::string& text, std::string& error);

/// What a target text leads to in the running game.
struct FieldTarget {
    engine::Behaviour* behaviour = nullptr;  // the behaviour, for Type and PathAndType
    engine::SceneObject* object = nullptr;   // the object, for Object
    std::string member;
};

/// Looks TARGET up in the active and persistent scenes; neither behaviour nor object with ERROR when it leads nowhere.
FieldTarget resolveTarget(engine::Engine& engine, const TargetText& target, std::string& error);

/// The value of the target's member as JSON; nothing with ERROR when there is no such member or element.
std::optional<engine::Json> readTarget(const FieldTarget& target, std::string& error);

/// Writes VALUE at the target's field path (references as "@Path" resolved in the active scene); false with ERROR.
bool writeTarget(engine::Engine& engine, const FieldTarget& target, const engine::Json& value, std::string& error);

/// A scenario argument (number, string, bool, "@PATH" or "@PATH#Type") as a method argument.
std::optional<engine::Value> toValue(engine::Engine& engine, const engine::Json& arg, std::string& error);

}  // namespace app
