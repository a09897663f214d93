#pragma once
// The rows of the frame where the background can show. The background is a full-screen
// triangle drawn after the opaque pass, so the depth test keeps it to the pixels nothing
// covers; but every pixel still goes through the test, and in an arena the floor covers most
// rows from edge to edge. Here the large opaque boxes of the frame (unit cubes under their
// model matrices, such as the floor's tiles and the walls) are projected to the screen, and a
// band of rows that their projections cover together from the left edge to the right one is
// left out of the background's draw (a scissor): those pixels would all have failed the test.
//
// Conservative throughout: a box that reaches behind the camera or past the far plane is not
// used; a band counts as covered only where, for each box, the span its projection covers on
// both of the band's boundary lines (a box's projection is convex, so it covers the overlap of
// those two spans on every line between them) together reach a pixel past both edges.

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class BackgroundRows {
public:
    struct Run {
        int y0, y1; // rows [y0, y1) counted from the bottom, as the scissor takes them
    };
    static constexpr int kBand = 4;     // rows tested together
    static constexpr int kMaxRuns = 8;  // draws at most; more runs are drawn as one
    static constexpr int kMergeGap = 32; // runs closer than this are drawn as one

    // `boxes`: opaque unit cubes drawn this frame, by their model matrices. Allocates only while
    // its buffers grow past their largest size so far.
    void Build(const Matrix4x4& viewProj, const InstanceData* boxes, size_t count, int width, int height);

    // The rows to draw the background in; one run of the whole height when nothing is covered.
    const std::vector<Run>& runs() const { return m_runs; }

private:
    struct Hull {
        Vector2 p[8];
        int n = 0;
        float y0 = 0, y1 = 0;
        bool SpanAt(float y, float& left, float& right) const;
    };
    struct Span {
        float left, right;
    };
    std::vector<Hull> m_hulls;
    std::vector<Span> m_spans;
    std::vector<Run> m_runs;
};

} // namespace engine
