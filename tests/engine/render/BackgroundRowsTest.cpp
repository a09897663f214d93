// Where the background is drawn: rows that large opaque boxes cover from edge to edge are left
// out, and of rows they cover a stretch of only the sides are drawn; every pixel left out is one
// that a box really covers (checked by casting rays through the pixel's corners at the boxes).

#include "engine/render/BackgroundRows.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 270, kHeight = 480; // portrait, as the game is played

// A camera above the arena looking down at it, as the game's cameras do.
Matrix4x4 ViewProj() {
    const Matrix4x4 proj = glm::perspective(glm::radians(55.f), float(kWidth) / float(kHeight), 0.3f, 200.f);
    const Matrix4x4 view = glm::lookAt(Vector3(0, 16, 12), Vector3(0, 0, 0), Vector3(0, 1, 0));
    return proj * view;
}

InstanceData Box(Vector3 center, Vector3 size) {
    InstanceData d;
    d.model = glm::scale(glm::translate(Matrix4x4(1.f), center), size);
    return d;
}

// Does the ray through the pixel's point (x, y) (from the bottom left) meet one of the boxes?
bool RayMeetsABox(const Matrix4x4& viewProj, const std::vector<InstanceData>& boxes, float x, float y) {
    const Matrix4x4 inv = glm::inverse(viewProj);
    const Vector2 ndc(x / kWidth * 2.f - 1.f, y / kHeight * 2.f - 1.f);
    Vector4 a = inv * Vector4(ndc, -1.f, 1.f), b = inv * Vector4(ndc, 1.f, 1.f);
    a /= a.w;
    b /= b.w;
    for (const InstanceData& box : boxes) {
        const Matrix4x4 toLocal = glm::inverse(box.model);
        const Vector3 p = Vector3(toLocal * a), q = Vector3(toLocal * b), d = q - p;
        float t0 = 0.f, t1 = 1.f;
        for (int k = 0; k < 3; ++k) {
            const float lo = (-0.5f - p[k]) / d[k], hi = (0.5f - p[k]) / d[k];
            t0 = std::max(t0, std::min(lo, hi));
            t1 = std::min(t1, std::max(lo, hi));
        }
        if (t0 < t1) return true;
    }
    return false;
}

struct Result {
    std::vector<BackgroundRows::Run> runs;
    int skipped = 0; // pixels left out
};

Result Rows(const std::vector<InstanceData>& boxes) {
    BackgroundRows rows;
    rows.Build(ViewProj(), boxes.data(), boxes.size(), kWidth, kHeight);
    Result r{rows.runs(), 0};
    std::vector<bool> drawn(size_t(kWidth) * kHeight, false);
    for (const BackgroundRows::Run& run : r.runs) {
        EXPECT_TRUE(0 <= run.x0 && run.x0 < run.x1 && run.x1 <= kWidth && 0 <= run.y0 && run.y0 < run.y1 && run.y1 <= kHeight);
        for (int y = run.y0; y < run.y1; ++y)
            for (int x = run.x0; x < run.x1; ++x) drawn[size_t(y) * kWidth + size_t(x)] = true;
    }
    // Every pixel left out meets a box at its four corners (so all over: boxes are convex).
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (drawn[size_t(y) * kWidth + size_t(x)]) continue;
            ++r.skipped;
            if (x % 3 && y % 3) continue; // a lattice of pixels is enough to see a wrong edge
            for (int corner = 0; corner < 4; ++corner)
                EXPECT_TRUE(RayMeetsABox(ViewProj(), boxes, float(x + (corner & 1)), float(y + corner / 2)))
                    << "pixel " << x << ", " << y;
        }
    return r;
}

} // namespace

TEST(BackgroundRowsTest, RowsCoveredEdgeToEdgeAreLeftOut) {
    const std::vector<InstanceData> floor = {Box({0, -0.5f, 0}, {40, 1, 30})};
    const Result one = Rows(floor);
    ASSERT_FALSE(one.runs.empty());
    EXPECT_EQ(one.runs.back().y1, kHeight); // the sky above the floor's far edge is drawn...
    EXPECT_GT(one.skipped, kWidth * kHeight / 2); // ...the rows the floor fills are not

    // The same floor in two halves that meet covers the same rows.
    const Result halves = Rows({Box({-10, -0.5f, 0}, {20, 1, 30}), Box({10, -0.5f, 0}, {20, 1, 30})});
    EXPECT_EQ(halves.skipped, one.skipped);

    // A hole across the floor: the rows through it are drawn.
    const Result hole = Rows({Box({0, -0.5f, -8}, {40, 1, 14}), Box({0, -0.5f, 8}, {40, 1, 14})});
    EXPECT_LT(hole.skipped, one.skipped);
    EXPECT_GE(hole.runs.size(), 2u);
}

// A floor narrower than the frame: in its rows only the sides beyond it are drawn.
TEST(BackgroundRowsTest, OfRowsCoveredInTheMiddleOnlyTheSidesAreDrawn) {
    const Result narrow = Rows({Box({0, -0.5f, 0}, {6, 1, 30})});
    EXPECT_GT(narrow.skipped, kWidth * kHeight / 8);
    int sides = 0;
    for (const BackgroundRows::Run& run : narrow.runs) sides += run.x0 > 0 || run.x1 < kWidth;
    EXPECT_GE(sides, 2);
    EXPECT_LE(narrow.runs.size(), size_t(BackgroundRows::kMaxRuns));
}

TEST(BackgroundRowsTest, WithoutBoxesThatCanBeTrustedTheWholeFrameIsDrawn) {
    struct Case {
        const char* what;
        std::vector<InstanceData> boxes;
    };
    const Case cases[] = {
        {"no boxes", {}},
        {"a floor reaching behind the camera", {Box({0, -0.5f, 0}, {40, 1, 200})}},
        {"small boxes side by side that leave gaps", {Box({-1, 0, 0}, {0.8f, 1, 0.8f}), Box({1, 0, 0}, {0.8f, 1, 0.8f})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Rows(c.boxes);
        ASSERT_EQ(r.runs.size(), 1u);
        EXPECT_EQ(r.runs[0].x0, 0);
        EXPECT_EQ(r.runs[0].x1, kWidth);
        EXPECT_EQ(r.runs[0].y0, 0);
        EXPECT_EQ(r.runs[0].y1, kHeight);
    }
}
