// The developer commands: check-content and describe.
#pragma once
#include <string>

namespace app {

/// Loads every scene and prefab of the content folder; prints every error; 0 when there is none, else 1.
int checkContent();

/// Prints the registered fields and methods of TYPE (every type when empty); 1 when TYPE is unknown.
int describeTypes(const std::string& type);

}  // namespace app
