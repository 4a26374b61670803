// Reads the fields of one recipe (a texture's or a sprite's) from data, with each error named "where.key".
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/field_json.h"

namespace engine {

struct RecipeReader {
    const Json& def;
    ReadContext& ctx;
    std::string at;

    /// Reads KEY into OUT; false when it is absent (an error when REQUIRED) or does not fit.
    template <typename T>
    bool read(const char* key, T& out, bool required) {
        if (!def.contains(key)) {
            if (required) {
                ctx.where = at;
                ctx.fail(std::string("missing ") + key);
            }
            return false;
        }
        ctx.where = at + "." + key;
        const bool ok = fieldFromJson(fieldOps<T>(), &out, def[key], ctx);
        ctx.where = at;
        return ok;
    }
};

}  // namespace engine
