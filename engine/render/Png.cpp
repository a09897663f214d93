/*
 * Pixel lookup in a captured frame and its export as an RGBA PNG through stb_image_write, whose
 * functions are compiled as statics into this translation unit.
 */
#include "engine/render/FrameRenderer.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

std::array<uint8_t, 4> PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened before multiplying so big images don't overflow int; in a 10-wide image, (3, 2)
    // starts at byte 92.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const PixelImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = path + ": no frame to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = path + ": the PNG file cannot be written";
        return false;
    }
    return true;
}

} // namespace engine
