// Lists of booleans as a field type (`levelActiveScope`, `HaveWeapons`). std::vector<bool> packs its bits, so the
// general list traits, which read each entry through a reference, cannot serve it; this reads a list of
// true/false instead. It belongs beside the other list traits in engine/scene/field_traits.h.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/field_traits.h"

namespace engine {

template <>
struct FieldTraits<std::vector<bool>> {
    static std::string name() { return "list<bool>"; }
    static Json write(const std::vector<bool>& list) {
        Json out = Json::array();
        for (bool item : list) out.push_back(item);
        return out;
    }
    static bool read(std::vector<bool>& list, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.fail("expected a list"), false;
        std::vector<bool> result(j.size());
        std::string at = ctx.where;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where = at + "[" + std::to_string(i) + "]";
            bool item = false;
            ok = FieldTraits<bool>::read(item, j[i], ctx) && ok;
            result[i] = item;
        }
        ctx.where = at;
        if (ok) list = std::move(result);
        return ok;
    }
};

}  // namespace engine
