// Where the interface's type lives: DejaVu Sans (Debian's fonts-dejavu-core), found through fontconfig or, failing
// that, in the package's own folder.
#pragma once
#include <string>

#include "engine/ui/text.h"

namespace engine::gfx {

/// The font family the interface is set in.
inline constexpr const char* kUiFontFamily = "DejaVu Sans";
/// The Debian package that holds it.
inline constexpr const char* kUiFontPackage = "fonts-dejavu-core";

/// The TrueType file of STYLE, or empty with the places looked in TRIED.
std::string findUiFont(FontStyle style, std::string& tried);

}  // namespace engine::gfx
