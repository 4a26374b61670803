// A JSON layout for content files that people read: a value that fits the line stays on one line, a longer one
// puts each member on a line of its own, one space deeper. Keys keep their order.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace app {

/// DOC laid out within WIDTH columns where it can be, with a final newline.
std::string layoutJson(const nlohmann::ordered_json& doc, size_t width = 160);

}  // namespace app
