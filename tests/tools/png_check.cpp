// png_check FILE: exits 0 when FILE is a PNG of more than one colour, 1 (saying why) otherwise.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_check FILE.png\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    // Forcing 4 channels makes each pixel 4 bytes whatever the file stores, which the stride of
    // the comparison below relies on.
    unsigned char* data = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "%s: not a readable PNG (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    long differing = 0;
    // Pixel 0 is the reference and alpha counts too: a 2×2 picture with one odd corner gives 1, or
    // 3 when that corner is pixel 0.
    for (long i = 1; i < static_cast<long>(w) * h; ++i) differing += std::memcmp(data, data + 4 * i, 4) != 0;
    stbi_image_free(data);
    std::printf("%s: %d×%d, %ld of %ld pixels differ from the first\n", argv[1], w, h, differing,
                static_cast<long>(w) * h);
    if (differing == 0) {
        std::fprintf(stderr, "%s: the picture is a single colour\n", argv[1]);
        return 1;
    }
    return 0;
}
