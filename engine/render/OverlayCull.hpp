#pragma once
// Overlay quads that cannot change a pixel, left out before the overlay is drawn. The overlay
// blends each quad over the frame, so a quad changes nothing where what it samples has alpha 0:
// a quad off the screen, one of colour alpha 0, or a picture whose part on the screen is wholly
// see-through (a screen transition's iris opened past the screen's corners is a picture larger
// than the screen with a clear hole in the middle: drawn, it would blend every pixel of the
// frame for nothing).

#include "engine/render/FrameRenderer.hpp"

#include <array>
#include <cstdint>

namespace engine {

// Where a picture has any alpha above 0, on a coarse grid of kCells x kCells over the image.
// Made without pixels it covers everything (nothing is known to be see-through).
class AlphaCoverage {
public:
    static constexpr int kCells = 64;

    AlphaCoverage() { m_rows.fill(~uint64_t(0)); }
    // `rgba` is `w` x `h` texels, the top row first.
    static AlphaCoverage Of(const uint8_t* rgba, int w, int h);

    // Whether a quad sampling the picture within u0..u1 x v0..v1 (v = 0 at the top row) may
    // read a texel with alpha above 0: the texels there and one beyond on every side (a linear
    // filter's reach), clamped to the edges as the texture's wrap is.
    bool AnyIn(float u0, float v0, float u1, float v1) const;

private:
    int m_w = 1, m_h = 1;
    std::array<uint64_t, kCells> m_rows{}; // bit x of row y: cell (x, y) has alpha above 0
};

// Whether `q`, drawn on a `width` x `height` frame with its texture's coverage (null for plain
// quads or an unknown texture), leaves every pixel as it was. Quads whose corners are not
// finite are kept.
bool OverlayQuadShowsNothing(const OverlayQuad& q, int width, int height, const AlphaCoverage* coverage);

} // namespace engine
