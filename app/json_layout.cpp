/*
 * Turns a JSON value into text by recursion: inline_ renders each value on one line, and layout
 * keeps that form when it fits, else opens the brackets and lays out the members one level deeper.
 */
#include "app/json_layout.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// One line, with a space after every comma and colon.
std::string inline_(const Json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto& [key, item] : v.items()) {
            if (!first) out += ", ";
            first = false;
            out += Json(key).dump() + ": " + inline_(item);
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + inline_(v[i]);
        return out + "]";
    }
    return v.dump();
}

// LEAD is the width of the key already written on this line, so the fit counts it: after the key
// "ab" with its colon and space at indent 1, 1 + 6 columns are taken and 153 of 160 remain.
void layout(const Json& v, size_t indent, size_t lead, size_t width, std::string& out) {
    std::string flat = inline_(v);
    // A scalar or an empty container goes out flat even when it is too wide, having nothing to
    // break.
    if (!v.is_structured() || v.empty() || indent + lead + flat.size() <= width) {
        out += flat;
        return;
    }
    const std::string pad(indent + 1, ' ');
    out += v.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    for (auto& [key, item] : v.items()) {
        out += pad;
        size_t keyLength = 0;
        if (v.is_object()) {
            std::string k = Json(key).dump() + ": ";
            keyLength = k.size();
            out += k;
        }
        layout(item, indent + 1, keyLength, width, out);
        out += ++i < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

}  // namespace

std::string layoutJson(const Json& doc, size_t width) {
    std::string out;
    layout(doc, 0, 0, width, out);
    return out + "\n";
}

}  // namespace app
