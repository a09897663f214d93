#include "engine/render/BackgroundRows.hpp"

#include <algorithm>

namespace engine {

namespace {

float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

bool BackgroundRows::Hull::SpanAt(float y, float& left, float& right) const {
    if (y < y0 || y > y1) return false;
    left = 1e30f;
    right = -1e30f;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % n];
        if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
        const float x = a.y == b.y ? std::min(a.x, b.x) : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        const float x2 = a.y == b.y ? std::max(a.x, b.x) : x;
        left = std::min(left, x);
        right = std::max(right, x2);
    }
    return left <= right;
}

void BackgroundRows::Build(const Matrix4x4& viewProj, const InstanceData* boxes, size_t count, int width,
                           int height) {
    m_hulls.clear();
    m_runs.clear();
    const float w = float(width), h = float(height);
    for (size_t i = 0; i < count; ++i) {
        const Matrix4x4 m = viewProj * boxes[i].model;
        Vector2 pts[8];
        bool inside = true;
        for (int c = 0; c < 8 && inside; ++c) {
            const Vector4 clip = m * Vector4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1.f);
            // In front of the near plane and short of the far one, with room to spare.
            inside = clip.w > 1e-4f && clip.z > -clip.w && clip.z < 0.999f * clip.w;
            pts[c] = {(clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h};
        }
        if (!inside) continue;
        // The convex hull of the eight corners (monotone chain), counter-clockwise.
        std::sort(pts, pts + 8, [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        Hull hull;
        Vector2 chain[16];
        int k = 0;
        for (int j = 0; j < 8; ++j) {
            while (k >= 2 && Cross(chain[k - 2], chain[k - 1], pts[j]) <= 0) --k;
            chain[k++] = pts[j];
        }
        for (int j = 6, lower = k + 1; j >= 0; --j) {
            while (k >= lower && Cross(chain[k - 2], chain[k - 1], pts[j]) <= 0) --k;
            chain[k++] = pts[j];
        }
        hull.n = k - 1;
        if (hull.n < 3) continue;
        hull.y0 = hull.y1 = chain[0].y;
        for (int j = 0; j < hull.n; ++j) {
            hull.p[j] = chain[j];
            hull.y0 = std::min(hull.y0, chain[j].y);
            hull.y1 = std::max(hull.y1, chain[j].y);
        }
        if (hull.y1 - hull.y0 >= float(kBand)) m_hulls.push_back(hull);
    }

    // Band by band from the bottom: is it covered from a pixel left of the frame to one right of it?
    int runStart = -1;
    auto close = [&](int end) {
        if (runStart < 0) return;
        if (!m_runs.empty() && runStart - m_runs.back().y1 < kMergeGap) m_runs.back().y1 = end;
        else m_runs.push_back({runStart, end});
        runStart = -1;
    };
    for (int y = 0; y < height; y += kBand) {
        const int top = std::min(y + kBand, height);
        m_spans.clear();
        for (const Hull& hull : m_hulls) {
            float l0, r0, l1, r1;
            if (hull.SpanAt(float(y), l0, r0) && hull.SpanAt(float(top), l1, r1)) {
                const Span s{std::max(l0, l1), std::min(r0, r1)};
                if (s.left < s.right) m_spans.push_back(s);
            }
        }
        std::sort(m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        float reach = -1.f;
        for (const Span& s : m_spans) {
            if (s.left > reach) break;
            reach = std::max(reach, s.right);
        }
        const bool covered = reach >= w + 1.f;
        if (!covered && runStart < 0) runStart = y;
        if (covered) close(y);
    }
    close(height);
    if (int(m_runs.size()) > kMaxRuns) m_runs = {{m_runs.front().y0, m_runs.back().y1}};
}

} // namespace engine
