#pragma once
// LayoutImage: a level layout painted as a PNG, one pixel per cell. Pixel (x, y) counts x from
// the left and y from the bottom row, and cell (x, y) lies at world (x, 0, y): the picture is
// the arena seen from above with +z up the picture.
//
// Reading is total: a missing file, a file that is no PNG, a broken or oversized PNG gives
// false and a one-line error naming the file and what is wrong.

#include "engine/core/Math.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Authoring {

// The largest layout, in pixels along each side.
inline constexpr int kMaxLayoutSide = 512;

struct LayoutImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first, as stored in the file

    // The pixel's bytes; (0, 0, 0, 0) outside the image.
    std::array<uint8_t, 4> Bytes(int x, int y) const;
    // The pixel as a colour of floats (byte / 255).
    engine::Color Pixel(int x, int y) const;
};

bool ReadLayoutPng(const std::string& path, LayoutImage& out, std::string& error);

// "#RRGGBBAA" of a colour whose channels are whole bytes (others are rounded).
std::string HexOf(const engine::Color& c);

} // namespace Authoring
