// shrink_png IN OUT FACTOR: writes OUT, IN made FACTOR times smaller on each side (2..16), each
// pixel the average of a FACTOR x FACTOR block; used for the screenshots kept in docs/.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Checks the arguments, loads the image as four channels whatever it holds, averages each channel
// over square blocks and writes a PNG. Bad arguments return 2; a failed load, an image smaller
// than one block or a failed write returns 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: shrink_png IN OUT FACTOR\n");
        return 2;
    }
    char* end = nullptr;
    const long factor = std::strtol(argv[3], &end, 10);
    // *end rejects trailing text such as "4x"; an empty argument parses as 0 and an overflow as a
    // huge value, so the range check catches both.
    if (!end || *end || factor < 2 || factor > 16) {
        std::fprintf(stderr, "shrink_png: FACTOR \"%s\" is not a whole number from 2 to 16\n", argv[3]);
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* in = stbi_load(argv[1], &w, &h, &n, 4);
    if (!in) {
        std::fprintf(stderr, "shrink_png: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // Whole blocks only: 1003 pixels at factor 4 give 250, and the last 3 columns are dropped.
    const int f = static_cast<int>(factor), ow = w / f, oh = h / f;
    if (ow < 1 || oh < 1) {
        std::fprintf(stderr, "shrink_png: %s: %dx%d is smaller than the factor %d\n", argv[1], w, h, f);
        stbi_image_free(in);
        return 1;
    }
    std::vector<unsigned char> out(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int j = 0; j < f; ++j)
                    for (int i = 0; i < f; ++i)
                        sum += in[(static_cast<size_t>(y * f + j) * static_cast<size_t>(w) + static_cast<size_t>(x * f + i)) * 4 + c];
                // Adding half the divisor rounds to nearest: at factor 2 a sum of 7 gives (7 + 2)
                // / 4 = 2, not 1.
                out[(static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x)) * 4 + c] =
                    static_cast<unsigned char>((sum + f * f / 2) / (f * f));
            }
    stbi_image_free(in);
    if (!stbi_write_png(argv[2], ow, oh, 4, out.data(), ow * 4)) {
        std::fprintf(stderr, "shrink_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
