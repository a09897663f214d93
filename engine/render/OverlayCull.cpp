#include "engine/render/OverlayCull.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Cells lo..hi of a row as a mask. A texel's cells are CellOf..LastCellOf (a texel may
// straddle cells when the picture has fewer texels than cells).
uint64_t CellBits(int lo, int hi) {
    const uint64_t upTo = hi >= AlphaCoverage::kCells - 1 ? ~uint64_t(0) : (uint64_t(1) << (hi + 1)) - 1u;
    return upTo & ~((uint64_t(1) << lo) - 1u);
}
int CellOf(int t, int size) { return static_cast<int>(static_cast<int64_t>(t) * AlphaCoverage::kCells / size); }
int LastCellOf(int t, int size) {
    return static_cast<int>((static_cast<int64_t>(t + 1) * AlphaCoverage::kCells - 1) / size);
}
} // namespace

AlphaCoverage AlphaCoverage::Of(const uint8_t* rgba, int w, int h) {
    AlphaCoverage c;
    if (!rgba || w <= 0 || h <= 0) return c;
    c.m_w = w;
    c.m_h = h;
    c.m_rows.fill(0);
    std::vector<uint64_t> columnBits(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) columnBits[static_cast<size_t>(x)] = CellBits(CellOf(x, w), LastCellOf(x, w));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        uint64_t bits = 0;
        for (int x = 0; x < w; ++x)
            if (row[static_cast<size_t>(x) * 4 + 3] != 0) bits |= columnBits[static_cast<size_t>(x)];
        if (!bits) continue;
        for (int cy = CellOf(y, h); cy <= LastCellOf(y, h); ++cy) c.m_rows[static_cast<size_t>(cy)] |= bits;
    }
    return c;
}

bool AlphaCoverage::AnyIn(float u0, float v0, float u1, float v1) const {
    if (!(u0 <= u1) || !(v0 <= v1)) return true; // NaN or an empty box: assume something shows
    // The texels sampled, one more on every side, clamped to the picture.
    auto texels = [](float a, float b, int size, int& t0, int& t1) {
        const float lo = std::floor(a * static_cast<float>(size)) - 1.f, hi = std::floor(b * static_cast<float>(size)) + 1.f;
        t0 = static_cast<int>(std::clamp(lo, 0.f, static_cast<float>(size - 1)));
        t1 = static_cast<int>(std::clamp(hi, 0.f, static_cast<float>(size - 1)));
    };
    int x0, x1, y0, y1;
    texels(u0, u1, m_w, x0, x1);
    texels(v0, v1, m_h, y0, y1);
    const uint64_t bits = CellBits(CellOf(x0, m_w), LastCellOf(x1, m_w));
    for (int cy = CellOf(y0, m_h); cy <= LastCellOf(y1, m_h); ++cy)
        if (m_rows[static_cast<size_t>(cy)] & bits) return true;
    return false;
}

bool OverlayQuadShowsNothing(const OverlayQuad& q, int width, int height, const AlphaCoverage* coverage) {
    if (q.color.w <= 0.f) return true; // blended with alpha 0
    for (const Vector2& c : q.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    const auto [x0, y0, x1, y1] = BoxOf(q.corners);
    if (x1 <= 0.f || y1 <= 0.f || x0 >= static_cast<float>(width) || y0 >= static_cast<float>(height)) return true;
    // The quad is drawn as two triangles, (0, 1, 2) and (0, 2, 3).
    auto cross = [](Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; };
    const Vector2 d1 = q.corners[1] - q.corners[0], d2 = q.corners[2] - q.corners[0], d3 = q.corners[3] - q.corners[0];
    if (cross(d1, d2) == 0.f && cross(d2, d3) == 0.f) return true; // neither has area
    if (!coverage) return false;
    const float size = std::max(x1 - x0, y1 - y0);
    const Vector2 skew = q.corners[0] + q.corners[2] - q.corners[1] - q.corners[3];
    const Vector2 uvSkew = q.uvs[0] + q.uvs[2] - q.uvs[1] - q.uvs[3];
    if (std::abs(skew.x) + std::abs(skew.y) > 1e-3f * size || std::abs(uvSkew.x) + std::abs(uvSkew.y) > 1e-5f)
        return false; // not a parallelogram: no one map to invert
    // As a parallelogram, point c0 + a (c3 - c0) + b (c1 - c0) samples
    // uv0 + a (uv3 - uv0) + b (uv1 - uv0).
    const float det = cross(d3, d1);
    // What the part on the screen samples lies within the map of the screen's part of the
    // quad's box (the map is affine), and within the quad's own texture coordinates.
    const float cx0 = std::max(x0, 0.f), cx1 = std::min(x1, static_cast<float>(width));
    const float cy0 = std::max(y0, 0.f), cy1 = std::min(y1, static_cast<float>(height));
    std::array<Vector2, 4> sampled;
    const std::array<Vector2, 4> screen = {Vector2(cx0, cy0), Vector2(cx1, cy0), Vector2(cx0, cy1), Vector2(cx1, cy1)};
    for (size_t k = 0; k < 4; ++k) {
        const Vector2 d = screen[k] - q.corners[0];
        const float a = cross(d, d1) / det, b = cross(d3, d) / det;
        sampled[k] = q.uvs[0] + a * (q.uvs[3] - q.uvs[0]) + b * (q.uvs[1] - q.uvs[0]);
    }
    const auto [u0, v0, u1, v1] = BoxOf(sampled);
    const auto [qu0, qv0, qu1, qv1] = BoxOf(q.uvs);
    return !coverage->AnyIn(std::max(u0, qu0), std::max(v0, qv0), std::min(u1, qu1), std::min(v1, qv1));
}

} // namespace engine
