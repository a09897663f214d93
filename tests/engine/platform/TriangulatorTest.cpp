/*
 * Cuts fixed 2D outlines with Triangulator and checks the indices by geometry rather than against
 * one expected list, so different valid cuts can pass. The good outlines go through
 * CheckTriangles, which uses Cross for both winding and area; the triangle count and the summed
 * area must then match the table. A further test probes a point in the notch of the L-shape.
 * Outlines that cannot be cut must give no indices, an error text and a log line.
 */
#include "TestSupport.hpp"
#include "engine/platform/Triangulator.hpp"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Twice the signed area of triangle abc: positive when it turns counter-clockwise (y up), zero
// when the points are collinear. (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1, an area of 0.5.
float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Checks indices are in range and every triangle is counter-clockwise; returns the covered area.
float CheckTriangles(const std::vector<Vector2>& pts, const std::vector<int>& idx) {
    EXPECT_EQ(idx.size() % 3, 0u);
    float area = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(idx[t + k], 0);
            EXPECT_LT(idx[t + k], static_cast<int>(pts.size()));
        }
        const float c = Cross(pts[idx[t]], pts[idx[t + 1]], pts[idx[t + 2]]);
        EXPECT_GT(c, 0.f) << "triangle " << t / 3 << " is not counter-clockwise";
        area += c / 2;
    }
    return area;
}

TEST(TriangulatorTest, CutsConvexAndConcaveOutlinesOfEitherDirection) {
    const std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vector2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        // An outline of n points cuts into n - 2 triangles, points along an edge included: 5
        // points give 3, the 8-point staircase gives 6.
        size_t triangles;
        float area;
    } cases[] = {
        {"square", square, 2, 1.f},
        {"square clockwise", {square.rbegin(), square.rend()}, 2, 1.f},
        {"L-shape", ell, 4, 3.f},
        {"L-shape clockwise", {ell.rbegin(), ell.rend()}, 4, 3.f},
        {"point along an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 3, 4.f},
        {"staircase", {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {0, 3}}, 6, 6.f},
    };
    for (const auto& c : cases) {
        Triangulator t(c.outline);
        const auto idx = t.Triangulate();
        EXPECT_EQ(idx.size(), c.triangles * 3) << c.name;
        // The indices refer to the outline as passed in, so a clockwise one must still yield
        // counter-clockwise triangles over its own point order.
        EXPECT_NEAR(CheckTriangles(c.outline, idx), c.area, 1e-5f) << c.name;
        EXPECT_TRUE(t.error().empty()) << c.name << ": " << t.error();
    }
}

TEST(TriangulatorTest, TheConcaveCornerIsNotBridged) {
    // In the L-shape the square (1,1)-(2,2) is outside: no triangle may cover its middle.
    const std::vector<Vector2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const auto idx = Triangulator(ell).Triangulate();
    const Vector2 outside{1.5f, 1.5f};
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vector2 a = ell[idx[t]], b = ell[idx[t + 1]], c = ell[idx[t + 2]];
        // A point is inside a counter-clockwise triangle when it lies to the left of all three
        // edges.
        const bool inside = Cross(a, b, outside) > 0 && Cross(b, c, outside) > 0 && Cross(c, a, outside) > 0;
        EXPECT_FALSE(inside) << "triangle " << t / 3;
    }
}

TEST(TriangulatorTest, DegenerateOutlinesGiveNothingAndSayWhy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        // A piece of the expected error. The crossing outline has a net area of 1, so it cannot be
        // refused for lacking area; its edges (3,0)-(0,1) and (1,1)-(0,0) meet at (0.75, 0.75).
        const char* error;
    } cases[] = {
        {"empty", {}, "at least 3 points (has 0)"},
        {"two points", {{0, 0}, {1, 1}}, "at least 3 points (has 2)"},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "no area"},
        {"not finite", {{0, 0}, {1, nan}, {1, 1}}, "point 1 is not a finite number"},
        {"crossing edges", {{0, 0}, {3, 0}, {0, 1}, {1, 1}}, "cross"},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        Triangulator t(c.outline);
        EXPECT_TRUE(t.Triangulate().empty()) << c.name;
        EXPECT_NE(t.error().find(c.error), std::string::npos) << c.name << ": " << t.error();
        EXPECT_TRUE(log.Contains("Triangulator: ")) << c.name;
    }
}

} // namespace
