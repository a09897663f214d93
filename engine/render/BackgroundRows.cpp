#include "engine/render/BackgroundRows.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

    // Band by band from the bottom: the widest stretch the boxes cover together, and so what is
    // left of it on each side.
    m_needs.clear();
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
        Span best{0.f, 0.f}, joined{0.f, -1.f};
        for (size_t k = 0; k <= m_spans.size(); ++k) {
            if (k < m_spans.size() && m_spans[k].left <= joined.right) {
                joined.right = std::max(joined.right, m_spans[k].right);
                continue;
            }
            if (joined.right - joined.left > best.right - best.left) best = joined;
            if (k < m_spans.size()) joined = m_spans[k];
        }
        // Pixels whose whole width lies a pixel inside the stretch are covered.
        Need need{y, top, width, width};
        if (best.right > best.left) {
            need.left = best.left < -1.f ? 0 : std::clamp(int(std::ceil(best.left)) + 1, 0, width);
            need.right = best.right > w + 1.f ? width : std::clamp(int(std::floor(best.right)) - 1, 0, width);
            if (need.right - need.left < width / 4) need = {y, top, width, width}; // not worth a draw of its own
        }
        if (need.left == 0 && need.right == width) continue; // covered edge to edge
        // Joined to the band below when their sides are alike (whole rows: when close).
        if (!m_needs.empty()) {
            Need& last = m_needs.back();
            const bool whole = need.left >= need.right && last.left >= last.right;
            const bool alike = last.y1 == y && std::abs(need.left - last.left) < kMergeSide &&
                               std::abs(need.right - last.right) < kMergeSide;
            if ((whole && y - last.y1 < kMergeGap) || alike) {
                last.y1 = top;
                last.left = std::max(last.left, need.left);
                last.right = std::min(last.right, need.right);
                continue;
            }
        }
        m_needs.push_back(need);
    }
    for (const Need& n : m_needs) {
        if (n.left >= n.right) {
            m_runs.push_back({0, width, n.y0, n.y1});
            continue;
        }
        if (n.left > 0) m_runs.push_back({0, n.left, n.y0, n.y1});
        if (n.right < width) m_runs.push_back({n.right, width, n.y0, n.y1});
    }
    if (m_runs.empty()) return;
    if (int(m_runs.size()) > kMaxRuns) m_runs = {{0, width, m_runs.front().y0, m_runs.back().y1}};
}

} // namespace engine
