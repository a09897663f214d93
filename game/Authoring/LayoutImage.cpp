/*
 * Loads a PNG layout into memory as four bytes per pixel and gives access to single pixels by
 * coordinate. ReadLayoutPng takes the file through size, signature, structure and dimension checks
 * before decoding, and fills the image only once all have passed. Bytes then reads that buffer,
 * Pixel scales its result to 0..1, and HexOf turns a colour into text.
 */
#include "game/Authoring/LayoutImage.hpp"

#include "engine/core/PngCheck.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// The decoder's functions stay private to this file (the UI keeps its own copy for sprites).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

namespace Authoring {

namespace {
// A PNG file begins with these eight bytes.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Files above this size are refused before decoding.
constexpr std::streamoff kMaxFileBytes = 16 * 1024 * 1024;
} // namespace

// Here y counts up from the bottom while rows are stored from the top. With width 10 and height 4,
// pixel (2, 0) is in row 3, so its bytes start at (3 * 10 + 2) * 4 = 128. Coordinates outside the
// image give four zeros.
std::array<uint8_t, 4> LayoutImage::Bytes(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0, 0};
    const size_t row = static_cast<size_t>(height - 1 - y);
    const size_t i = (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

engine::Color LayoutImage::Pixel(int x, int y) const {
    const auto b = Bytes(x, y);
    return {b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, b[3] / 255.f};
}

// On failure, error starts with the path and out keeps its earlier contents.
bool ReadLayoutPng(const std::string& path, LayoutImage& out, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = path + ": the layout image cannot be opened";
        return false;
    }
    // The stream was opened at its end, so this position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        error = path + ": the layout image is larger than 16 MiB";
        return false;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = path + ": the layout image cannot be read";
        return false;
    }
    if (bytes.size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        error = path + ": not a PNG file (the layout must be a PNG image)";
        return false;
    }
    if (std::string why; !engine::CheckPngStructure(bytes.data(), bytes.size(), kMaxLayoutSide, why)) {
        error = path + ": a broken PNG file (" + why + ")";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The size limit above keeps this cast within int.
    const int len = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
        error = path + ": a broken PNG file (its header cannot be read)";
        return false;
    }
    // Checked from the header alone, before the decoder allocates memory for the pixels.
    if (w <= 0 || h <= 0 || w > kMaxLayoutSide || h > kMaxLayoutSide) {
        error = path + ": the layout is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; at most " + std::to_string(kMaxLayoutSide) + " a side";
        return false;
    }
    // The final 4 forces RGBA output, which the indexing in Bytes relies on; channels still
    // receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
    if (!data) {
        error = path + ": a broken PNG file (its pixels cannot be decoded)";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

std::string HexOf(const engine::Color& c) {
    // Clamping keeps each channel to two hex digits; 0.5 becomes 127.5, rounds to 128 and prints
    // as 80.
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    // Holds '#', eight digits and the terminator.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

} // namespace Authoring
