// Field values to and from data: the one place that reads and writes registered fields as JSON.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_traits.h"

namespace engine {

using Json = nlohmann::json;

/// The value of FIELD, of the type OPS describes, as data.
Json fieldToJson(const FieldOps& ops, const void* field);
/// Reads VALUE into FIELD; false, with the errors in CTX, when it does not fit.
bool fieldFromJson(const FieldOps& ops, void* field, const Json& value, ReadContext& ctx);

}  // namespace engine
