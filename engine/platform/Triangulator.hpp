#pragma once
// Polygon triangulator: a simple outline (convex or concave, either direction) of 2D points in
// order, cut into triangles over the GLU tessellator (no GL context needed).
//
// Triangulate returns three indices into the outline per triangle, every triangle
// counter-clockwise seen from +z (looking down onto the x/y plane), and no new points. An
// outline that cannot be cut (fewer than 3 points, a point that is not finite, no area, or
// edges that cross) gives an empty result; error() says why and a warning is logged.

#include "engine/core/Math.hpp"

#include <string>
#include <vector>

namespace engine {

class Triangulator {
public:
    explicit Triangulator(std::vector<Vector2> points) : m_points(std::move(points)) {}

    std::vector<int> Triangulate();
    const std::string& error() const { return m_error; }
    const std::vector<Vector2>& points() const { return m_points; }

private:
    std::vector<Vector2> m_points;
    std::string m_error;
};

} // namespace engine
