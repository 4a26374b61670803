// "TARGET.field[2].sub" paths of scenarios: TARGET is a type name (the single behaviour of that type) or
// PATH#Type; the field path goes into records and lists.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/field_json.h"

namespace app {

struct FieldTarget {
    engine::Behaviour* behaviour = nullptr;
    std::string member;  // "field[2].sub" or a method name
};

/// Splits and resolves TEXT ("Type.member" or "Path#Type.member"); null behaviour with ERROR when it leads nowhere.
FieldTarget resolveTarget(engine::Engine& engine, const std::string& text, std::string& error);

/// The value of the field path on B as JSON; nothing with ERROR when there is no such field or element.
std::optional<engine::Json> readField(engine::Behaviour& b, const std::string& path, std::string& error);

/// Writes VALUE at the field path on B (references as "@Path" resolved in the active scene); false with ERROR.
bool writeField(engine::Engine& engine, engine::Behaviour& b, const std::string& path, const engine::Json& value,
                std::string& error);

/// A scenario argument (number, string, bool, "@PATH" or "@PATH#Type") as a method argument.
std::optional<engine::Value> toValue(engine::Engine& engine, const engine::Json& arg, std::string& error);

}  // namespace app
