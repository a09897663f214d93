// Overlay quads that cannot change a pixel: off the screen, of alpha 0, or sampling only the
// see-through part of their picture there (an iris opened past the screen's corners). Leaving
// one out must never drop a texel that shows: a coverage never says "see-through" where a
// texel within a linear filter's reach has alpha.

#include "engine/render/OverlayCull.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A square picture, see-through within `hole` texels of its middle, opaque outside.
std::vector<uint8_t> Ring(int size, float hole) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size) * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f) < hole) rgba[static_cast<size_t>(y * size + x) * 4 + 3] = 0;
    return rgba;
}

OverlayQuad Quad(float x0, float y0, float x1, float y1, float alpha = 1.f) {
    OverlayQuad q;
    q.corners = {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)};
    q.color.w = alpha;
    q.texture = 1;
    return q;
}

} // namespace

// Against every texel: random pictures of a few opaque texels (smaller and larger than the
// grid, down to 1 x 1) and random boxes; wherever a texel within one of the box's sampled
// texels has alpha, the coverage must say so.
TEST(AlphaCoverage, NeverCallsSeeThroughWhatAFilterCanReach) {
    std::mt19937 rng(7);
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 3}, {32, 32}, {64, 40}, {300, 77}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        for (int picture = 0; picture < 20; ++picture) {
            std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4, 0);
            for (int k = 0; k < 1 + picture % 3; ++k)
                rgba[(static_cast<size_t>(rng() % static_cast<unsigned>(h)) * static_cast<size_t>(w) + rng() % static_cast<unsigned>(w)) * 4 + 3] = 1;
            const AlphaCoverage c = AlphaCoverage::Of(rgba.data(), w, h);
            std::uniform_real_distribution<float> uv(-0.1f, 1.1f);
            for (int box = 0; box < 200; ++box) {
                float u0 = uv(rng), u1 = uv(rng), v0 = uv(rng), v1 = uv(rng);
                if (u0 > u1) std::swap(u0, u1);
                if (v0 > v1) std::swap(v0, v1);
                // The texels sampled and one beyond, clamped to the picture.
                auto range = [](float a, float b, int n, int& t0, int& t1) {
                    t0 = std::clamp(static_cast<int>(std::floor(a * n)) - 1, 0, n - 1);
                    t1 = std::clamp(static_cast<int>(std::floor(b * n)) + 1, 0, n - 1);
                };
                int x0, x1, y0, y1;
                range(u0, u1, w, x0, x1);
                range(v0, v1, h, y0, y1);
                bool reachable = false;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) reachable = reachable || rgba[static_cast<size_t>(y * w + x) * 4 + 3] != 0;
                if (reachable) {
                    EXPECT_TRUE(c.AnyIn(u0, v0, u1, v1)) << u0 << " " << v0 << " " << u1 << " " << v1;
                }
            }
        }
    }
}

TEST(AlphaCoverage, SeesTheHoleOfARingAndAssumesAlphaWhenUnknown) {
    const std::vector<uint8_t> ring = Ring(64, 24);
    const AlphaCoverage c = AlphaCoverage::Of(ring.data(), 64, 64);
    EXPECT_FALSE(c.AnyIn(0.3f, 0.3f, 0.7f, 0.7f)); // the middle
    EXPECT_TRUE(c.AnyIn(0.f, 0.f, 0.05f, 0.05f));  // a corner
    EXPECT_TRUE(c.AnyIn(0.4f, 0.4f, 0.5f, std::numeric_limits<float>::quiet_NaN()));
    // A column of alpha at texel 40: a box up to texel 38 cannot reach it, one into texel 39 can
    // (a linear filter there reads texel 40).
    std::vector<uint8_t> column(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) column[static_cast<size_t>(y * 64 + 40) * 4 + 3] = 255;
    const AlphaCoverage line = AlphaCoverage::Of(column.data(), 64, 64);
    EXPECT_FALSE(line.AnyIn(0.f, 0.f, 38.5f / 64, 1.f));
    EXPECT_TRUE(line.AnyIn(0.f, 0.f, 39.5f / 64, 1.f));
    EXPECT_TRUE(AlphaCoverage().AnyIn(0.4f, 0.4f, 0.6f, 0.6f));
    EXPECT_TRUE(AlphaCoverage::Of(nullptr, 64, 64).AnyIn(0.4f, 0.4f, 0.6f, 0.6f));
}

// On a 540 x 960 frame, a 1200-pixel ring picture with a 600-pixel hole (an iris wide open)
// centred on the screen shows nothing; moved or turned, it shows where its opaque part comes on.
TEST(OverlayCull, LeavesOutOnlyQuadsThatChangeNoPixel) {
    const std::vector<uint8_t> ring = Ring(256, 128);
    const AlphaCoverage iris = AlphaCoverage::Of(ring.data(), 256, 256);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto turned = [](OverlayQuad q) { // the picture turned a quarter, on the same square
        q.uvs = {q.uvs[1], q.uvs[2], q.uvs[3], q.uvs[0]};
        return q;
    };
    auto skewed = [](OverlayQuad q) {
        q.corners[2].x += 40;
        return q;
    };
    auto triangle = [](OverlayQuad q) { // its last corner on its first: one triangle drawn
        q.corners[3] = q.corners[0];
        return q;
    };
    struct Case {
        const char* name;
        OverlayQuad quad;
        const AlphaCoverage* coverage;
        bool nothing;
    };
    const Case cases[] = {
        {"a panel", Quad(10, 10, 200, 80), nullptr, false},
        {"a panel of alpha 0", Quad(10, 10, 200, 80, 0.f), nullptr, true},
        {"left of the screen, touching it", Quad(-50, 10, 0, 80), nullptr, true},
        {"above the screen", Quad(10, 960, 200, 1000), nullptr, true},
        {"below and right", Quad(600, -90, 700, -10), nullptr, true},
        {"an edge on the screen", Quad(-50, 10, 0.5f, 80), nullptr, false},
        {"the open iris", Quad(-330, -120, 870, 1080), &iris, true},
        {"the open iris, turned", turned(Quad(-330, -120, 870, 1080)), &iris, true},
        {"the iris moved up", Quad(-330, 200, 870, 1400), &iris, false},
        {"the iris closing", Quad(-60, 180, 600, 840), &iris, false},
        {"a picture of unknown coverage", Quad(-330, -120, 870, 1080), nullptr, false},
        {"not a parallelogram", skewed(Quad(-330, -120, 870, 1080)), &iris, false},
        {"no area", Quad(10, 10, 10, 80), nullptr, true},
        {"a triangle", triangle(Quad(10, 10, 200, 80)), nullptr, false},
        {"a triangle of the open iris", triangle(Quad(-330, -120, 870, 1080)), &iris, false},
        {"a corner not a number", Quad(nan, 10, 200, 80), &iris, false},
    };
    for (const Case& c : cases) EXPECT_EQ(OverlayQuadShowsNothing(c.quad, 540, 960, c.coverage), c.nothing) << c.name;
}
