#include "engine/platform/Triangulator.hpp"

#include "engine/core/Log.hpp"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// The tessellator passes our vertex data back as opaque pointers: we pass index + 1.
void* Encode(int index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index) + 1); }
int Decode(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data) - 1); }

struct TessState {
    const std::vector<Vector2>* points = nullptr;
    std::vector<int> indices;
    bool crossed = false;
    std::string gluError;
};

void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEnd(void*) {}
// Having an edge-flag callback makes the tessellator emit plain triangles (no fans or strips).
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* user) { static_cast<TessState*>(user)->indices.push_back(Decode(vertex)); }

// Called where the tessellator wants a new point: where edges cross, or where two points of
// the outline coincide. Coinciding points map back to the original; a real crossing makes the
// outline unusable, since callers want indices into their own points.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* data[4], GLfloat weight[4], void** out, void* user) {
    auto* s = static_cast<TessState*>(user);
    int best = -1;
    float bestWeight = -1.f;
    for (int i = 0; i < 4; ++i)
        if (data[i] && weight[i] > bestWeight) {
            best = Decode(data[i]);
            bestWeight = weight[i];
        }
    const auto& p = (*s->points)[static_cast<size_t>(best)];
    const double dx = p.x - coords[0], dy = p.y - coords[1];
    if (dx * dx + dy * dy > 1e-12) s->crossed = true;
    *out = Encode(best);
}

void GLAPIENTRY OnError(GLenum code, void* user) {
    static_cast<TessState*>(user)->gluError = reinterpret_cast<const char*>(gluErrorString(code));
}

float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The tessellator leaves zero-area slivers where a point of the outline lies on one of its
// diagonals (the inner corner of an L). Each sliver (a, b, c) with c on ab is removed by
// flipping ab: with the neighbour (b, a, d) the pair becomes (a, c, d) and (c, b, d), so the
// count stays n - 2 and no T-junction is left. A sliver with no neighbour (c on an outer edge:
// points in a row along the outline) is dropped.
void RemoveSlivers(const std::vector<Vector2>& pts, std::vector<int>& tri, float epsilon) {
    auto degenerate = [&](size_t t) {
        return std::fabs(Cross(pts[tri[t]], pts[tri[t + 1]], pts[tri[t + 2]])) <= epsilon;
    };
    for (size_t pass = 0; pass < tri.size(); ++pass) {
        bool changed = false;
        for (size_t t = 0; t < tri.size(); t += 3) {
            if (!degenerate(t)) continue;
            // c is the corner between the other two: the one opposite the longest edge.
            int k = 0;
            float longest = -1.f;
            for (int e = 0; e < 3; ++e) {
                const Vector2 d = pts[tri[t + (e + 1) % 3]] - pts[tri[t + (e + 2) % 3]];
                if (glm::dot(d, d) > longest) {
                    longest = glm::dot(d, d);
                    k = e;
                }
            }
            const int c = tri[t + k], a = tri[t + (k + 1) % 3], b = tri[t + (k + 2) % 3];
            size_t n = tri.size();
            int d = -1;
            for (size_t u = 0; u < tri.size() && d < 0; u += 3) {
                if (u == t) continue;
                int hits = 0, other = -1;
                for (int e = 0; e < 3; ++e) {
                    if (tri[u + e] == a || tri[u + e] == b) ++hits;
                    else other = tri[u + e];
                }
                if (hits == 2 && other >= 0) {
                    n = u;
                    d = other;
                }
            }
            if (d < 0) {
                tri.erase(tri.begin() + static_cast<std::ptrdiff_t>(t), tri.begin() + static_cast<std::ptrdiff_t>(t + 3));
            } else {
                tri[t] = a, tri[t + 1] = c, tri[t + 2] = d;
                tri[n] = c, tri[n + 1] = b, tri[n + 2] = d;
            }
            changed = true;
            break; // indices moved: start the walk again
        }
        if (!changed) return;
    }
}

double SignedArea(const std::vector<Vector2>& pts) {
    double a = 0;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        a += static_cast<double>(pts[j].x) * pts[i].y - static_cast<double>(pts[i].x) * pts[j].y;
    return a / 2;
}

} // namespace

std::vector<int> Triangulator::Triangulate() {
    m_error.clear();
    auto fail = [&](std::string why) {
        m_error = std::move(why);
        Log::Warning("Triangulator: " + m_error + "; no triangles made");
        return std::vector<int>{};
    };
    if (m_points.size() < 3) return fail("the outline needs at least 3 points (has " + std::to_string(m_points.size()) + ")");
    for (size_t i = 0; i < m_points.size(); ++i)
        if (!std::isfinite(m_points[i].x) || !std::isfinite(m_points[i].y))
            return fail("point " + std::to_string(i) + " is not a finite number");
    if (std::fabs(SignedArea(m_points)) < 1e-12) return fail("the outline has no area");

    TessState state;
    state.points = &m_points;
    std::vector<std::array<GLdouble, 3>> coords(m_points.size());
    GLUtesselator* tess = gluNewTess();
    if (!tess) return fail("the tessellator could not be created");
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &state);
    gluTessBeginContour(tess);
    for (size_t i = 0; i < m_points.size(); ++i) {
        coords[i] = {m_points[i].x, m_points[i].y, 0.0};
        gluTessVertex(tess, coords[i].data(), Encode(static_cast<int>(i)));
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    if (!state.gluError.empty()) return fail("the tessellator reports: " + state.gluError);
    if (state.crossed) return fail("edges of the outline cross each other");
    if (state.indices.empty() || state.indices.size() % 3 != 0) return fail("the outline has no area");

    std::vector<int>& out = state.indices;
    float extent = 0.f;
    for (const auto& p : m_points) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    RemoveSlivers(m_points, out, 1e-6f * std::max(extent * extent, 1e-12f));
    // Every triangle counter-clockwise, whatever the outline's own direction.
    for (size_t t = 0; t < out.size(); t += 3)
        if (Cross(m_points[out[t]], m_points[out[t + 1]], m_points[out[t + 2]]) < 0.f) std::swap(out[t + 1], out[t + 2]);
    return std::move(out);
}

} // namespace engine
