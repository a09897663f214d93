#pragma once
// The parts of the frame where the background can show. The background is a full-screen
// triangle drawn after the opaque pass, so the depth test keeps it to the pixels nothing
// covers; but every pixel still goes through the test, and in an arena the floor covers most
// of the frame. Here the large opaque boxes of the frame (unit cubes under their model
// matrices, such as the floor's tiles and the walls) are projected to the screen, band of rows
// by band: where their projections together cover a band from edge to edge it is left out of
// the background's draw, and where they cover a stretch of it (a floor narrower than the frame
// near its far edge) only the parts left and right of that stretch are drawn (scissors): the
// pixels left out would all have failed the test.
//
// Conservative throughout: a box that reaches behind the camera or past the far plane is not
// used; a stretch counts as covered only where, for each box, the span its projection covers
// on both of the band's boundary lines (a box's projection is convex, so it covers the overlap
// of those two spans on every line between them) join into one, and a pixel of it is left out
// only if it lies a pixel inside the stretch. Stretches under a quarter of the width are drawn
// over (not worth their draws).

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class BackgroundRows {
public:
    struct Run {
        int x0, x1, y0, y1; // the rectangle [x0, x1) x [y0, y1), rows counted from the bottom, as the scissor takes them
    };
    static constexpr int kBand = 4;       // rows tested together
    static constexpr int kMaxRuns = 16;   // draws at most; past that the rows are drawn whole, from the lowest to the highest
    static constexpr int kMergeGap = 32;  // bands of whole rows closer than this are drawn as one
    static constexpr int kMergeSide = 48; // bands whose uncovered sides differ by less are drawn as one

    // `boxes`: opaque unit cubes drawn this frame, by their model matrices. Allocates only while
    // its buffers grow past their largest size so far.
    void Build(const Matrix4x4& viewProj, const InstanceData* boxes, size_t count, int width, int height);

    // Where to draw the background; one run of the whole frame when nothing is covered.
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
    // What a band of rows needs: the pixels [0, left) and [right, width) of its rows.
    struct Need {
        int y0, y1, left, right;
    };
    std::vector<Hull> m_hulls;
    std::vector<Span> m_spans;
    std::vector<Need> m_needs;
    std::vector<Run> m_runs;
};

} // namespace engine
