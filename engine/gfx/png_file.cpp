/*
 * Writes RGBA pixels to a PNG through stb_image_write, and on failure returns false with a message
 * and leaves no partial file behind.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/gfx/render_target.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::gfx {

bool writePng(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // Widening before the multiplication keeps large sizes from overflowing 32 bits.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no image to write";
        return false;
    }
    // Opened here rather than by the writer, so a failure can say why.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    // The lambda captures nothing, so it converts to the plain callback stb expects; the file
    // travels as context.
    auto put = [](void* context, void* data, int size) {
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(context));
    };
    const int ok = stbi_write_png_to_func(put, file, width, height, 4, rgba.data(), width * 4);
    const bool written = ok && !std::ferror(file);
    // Closing flushes buffered bytes and can itself fail. It stands first in the test so that the
    // file is closed even when writing already failed.
    if (std::fclose(file) != 0 || !written) {
        error = std::string("cannot write ") + path;
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::gfx
