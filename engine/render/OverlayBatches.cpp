#include "engine/render/OverlayBatches.hpp"

#include <algorithm>

namespace engine {

void OverlayBatches::Build(const std::vector<OverlayQuad>& quads) {
    m_bounds.clear();
    m_batches.clear();
    m_batchOf.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        const OverlayQuad& q = quads[i];
        const QuadBox b = BoxOf(q.corners);
        const Box box{b.x0, b.y0, b.x1, b.y1};
        // The earliest draw of this texture reachable without passing a draw the quad overlaps
        // (joining a draw puts the quad after that draw's own quads, so overlapping it is fine).
        size_t join = m_batches.size();
        const size_t stop = m_batches.size() > kLookBack ? m_batches.size() - kLookBack : 0;
        for (size_t b = m_batches.size(); b-- > stop;) {
            if (m_batches[b].texture == q.texture) join = b;
            if (m_bounds[b].Overlaps(box)) break;
        }
        if (join == m_batches.size()) {
            m_batches.push_back({q.texture, 0, 0});
            m_bounds.push_back(box);
        } else {
            Box& bounds = m_bounds[join];
            bounds = {std::min(bounds.x0, box.x0), std::min(bounds.y0, box.y0), std::max(bounds.x1, box.x1),
                      std::max(bounds.y1, box.y1)};
        }
        m_batchOf[i] = uint32_t(join);
        ++m_batches[join].count;
    }
    // A stable counting sort of the quads by draw.
    uint32_t first = 0;
    for (Batch& b : m_batches) {
        b.first = first;
        first += b.count;
        b.count = 0;
    }
    m_order.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        Batch& b = m_batches[m_batchOf[i]];
        m_order[b.first + b.count++] = uint32_t(i);
    }
}

} // namespace engine
