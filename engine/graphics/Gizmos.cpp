/*
 * Collects the debug spheres of one frame in a shared list; recording and reading both compare the
 * stored frame number with Time::frameCount first, so whichever comes first in a new frame empties
 * the old shapes.
 */
#include "engine/graphics/Gizmos.hpp"

#include "engine/core/Time.hpp"

namespace engine {

bool Gizmos::enabled = false;
Color Gizmos::color = Color::White();

namespace {
std::vector<GizmoSphere>& List() {
    static std::vector<GizmoSphere> list;
    return list;
}
int& ListFrame() {
    static int frame = -1;
    return frame;
}
// Drops the shapes of an earlier frame.
void Refresh() {
    if (ListFrame() != Time::frameCount) {
        List().clear();
        ListFrame() = Time::frameCount;
    }
}
} // namespace

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    if (!enabled) return;
    Refresh();
    List().push_back({center, radius, color});
}

const std::vector<GizmoSphere>& Gizmos::Spheres() {
    Refresh();
    return List();
}

// Resets the colour too, but leaves `enabled` as it is.
void Gizmos::Clear() {
    List().clear();
    color = Color::White();
}

} // namespace engine
