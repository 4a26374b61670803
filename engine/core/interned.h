// Object names and tags are few and repeat (every rocket of a launcher has the same name): each distinct text is
// kept once for the life of the process, so naming a new object copies no string.
#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The one stored copy of TEXT; it stays valid until the process ends.
const std::string& intern(std::string_view text);

}  // namespace engine
