#pragma once
// An axis-aligned rectangle: x, y is the minimum corner (bottom-left in screen space).

#include "engine/core/Math.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges inclusive, so a point on the border of two touching rects hits both.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
