#pragma once
// Gizmos: the debug overlay. Components draw into it from their frame work (solid spheres in
// world space, in the current colour); the renderer shows what was drawn this frame on top of
// the scene, unlit, and forgets it. Off by default: the game turns it on with --debug-draw,
// and while it is off nothing is recorded.

#include "engine/core/Math.hpp"

#include <vector>

namespace engine {

struct GizmoSphere {
    Vector3 center;
    float radius;
    Color color;
};

class Gizmos {
public:
    static bool enabled;
    // The colour of the shapes drawn next.
    static Color color;

    static void DrawSphere(const Vector3& center, float radius);

    // What was drawn during the current frame (empty once a new frame has begun).
    static const std::vector<GizmoSphere>& Spheres();
    static void Clear();
};

} // namespace engine
