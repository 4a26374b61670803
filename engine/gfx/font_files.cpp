/*
 * Finds the font file for a style of the interface's family, first through fontconfig and then in
 * a fixed folder. styleName() serves both the fontconfig query and the check of its answer, while
 * fileName() names the file for the folder. findUiFont() accepts a candidate only if it is a
 * regular file.
 */
#include "engine/gfx/font_files.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine::gfx {
namespace {

// These strings are compared exactly with the style the font reports, so the upright face has to
// be "Book" and the italic one "Oblique".
const char* styleName(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return "Bold";
        case FontStyle::Italic:
            return "Oblique";
        case FontStyle::BoldAndItalic:
            return "Bold Oblique";
        case FontStyle::Normal:
            break;
    }
    return "Book";
}

const char* fileName(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return "DejaVuSans-Bold.ttf";
        case FontStyle::Italic:
            return "DejaVuSans-Oblique.ttf";
        case FontStyle::BoldAndItalic:
            return "DejaVuSans-BoldOblique.ttf";
        case FontStyle::Normal:
            break;
    }
    return "DejaVuSans.ttf";
}

// Fontconfig always answers with some font; only the family and style asked for count.
std::string askFontconfig(FontStyle style) {
    if (!FcInit()) return {};
    const std::string pattern = std::string(kUiFontFamily) + ":style=" + styleName(style);
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!want) return {};
    // Both substitutions have to be applied to the pattern before it is matched.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    std::string path;
    FcChar8 *file = nullptr, *family = nullptr, *gotStyle = nullptr;
    // The strings belong to the matched pattern, so the path is copied before that pattern is
    // destroyed. A different family or style leaves the path empty.
    if (got && FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(got, FC_STYLE, 0, &gotStyle) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)) == kUiFontFamily &&
        std::string(reinterpret_cast<char*>(gotStyle)) == styleName(style))
        path = reinterpret_cast<char*>(file);
    if (got) FcPatternDestroy(got);
    FcPatternDestroy(want);
    return path;
}

}  // namespace

// TRIED is written only when both places fail. The error_code overload makes an unreadable path
// count as not found instead of throwing.
std::string findUiFont(FontStyle style, std::string& tried) {
    std::error_code ec;
    if (std::string path = askFontconfig(style); !path.empty() && std::filesystem::is_regular_file(path, ec))
        return path;
    const std::string packaged = std::string("/usr/share/fonts/truetype/dejavu/") + fileName(style);
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
    tried = std::string("fontconfig for \"") + kUiFontFamily + " " + styleName(style) + "\", then " + packaged;
    return {};
}

}  // namespace engine::gfx
