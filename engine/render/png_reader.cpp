/*
 * Reads a PNG file whole into memory, checks its byte size and its dimensions, then decodes it
 * into a Texture with four bytes per pixel. Each failed check returns false with the reason in
 * error. The texture is written only after the last check, so a refused file leaves it as it was.
 */
#include <fstream>
#include <iterator>

#include "engine/render/sprite_library.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {
constexpr std::uintmax_t kMaxPngBytes = 16u << 20;
constexpr int kMaxPngSide = 4096;
}  // namespace

bool readPng(const std::filesystem::path& path, std::string name, Texture& out, std::string& error) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read: " + ec.message();
        return false;
    }
    if (bytes > kMaxPngBytes) {
        error = "larger than 16 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that would not open leaves the stream failed without reaching its end, which is
    // caught here.
    if (!in && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized picture is refused before memory for its pixels is
    // taken.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()), &w, &h,
                               &channels)) {
        error = std::string("not a PNG image: ") + stbi_failure_reason();
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxPngSide || h > kMaxPngSide) {
        error = "a picture is 1 to 4096 pixels across";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                                            static_cast<int>(data.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("not a PNG image: ") + stbi_failure_reason();
        return false;
    }
    out.name = std::move(name);
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Textures keep their rows from the bottom; a PNG lists them from the top.
    const size_t row = static_cast<size_t>(w) * 4;
    // Row y comes from source row h - 1 - y: with h = 3, row 0 is copied from source row 2.
    for (int y = 0; y < h; ++y)
        std::copy(pixels + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(h - y) * row,
                  out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
