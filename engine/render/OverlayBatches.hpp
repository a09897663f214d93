#pragma once
// The overlay's quads regrouped into as few draws as the picture allows. The overlay is drawn in
// order with blending, so a quad may only be drawn earlier than it is listed when it shares no
// pixel with the quads it moves ahead of. A HUD interleaves its textures (a panel, the panel's
// label, the next panel...), which drawn as listed is one draw per quad; regrouped, all the
// panels go in one draw and each text texture's quads in one.
//
// Each quad joins the earliest draw of its texture that it can reach by moving back past draws
// whose bounds it does not overlap, looking back a bounded number of draws; else it starts a new
// draw at the end. Bounds are the axis-aligned boxes of the quads' corners, so the test may keep
// apart quads that could have gone together, never the other way: boxes that only touch share no
// pixel (the rasteriser gives a pixel or sample on a shared edge to one side only).

#include "engine/render/FrameRenderer.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class OverlayBatches {
public:
    struct Batch {
        int texture = 0;
        uint32_t first = 0; // into order()
        uint32_t count = 0;
    };

    // How many draws back a quad looks for one of its texture.
    static constexpr size_t kLookBack = 16;

    // Regroups `quads`. Allocates only while its buffers grow past their largest size so far.
    void Build(const std::vector<OverlayQuad>& quads);

    // The quads' indices, draw by draw; within a draw in the order they are listed.
    const std::vector<uint32_t>& order() const { return m_order; }
    const std::vector<Batch>& batches() const { return m_batches; }

private:
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    std::vector<Box> m_bounds;       // a draw's quads, together
    std::vector<uint32_t> m_batchOf; // each quad's draw
    std::vector<uint32_t> m_order;
    std::vector<Batch> m_batches;
};

} // namespace engine
