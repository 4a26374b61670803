// A dynamic value: the one argument of a method called by name, a message, a button binding or a scenario call.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "engine/scene/ref.h"

namespace engine {

using Value = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<Object>>;

/// A short description of a value's kind for log lines ("none", "bool", "int", "float", "string", "object").
const char* valueKind(const Value& v);

}  // namespace engine
