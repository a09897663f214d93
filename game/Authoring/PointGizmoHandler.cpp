/*
 * Draws each point of the outline as a sphere, once per LateUpdate while gizmos are enabled.
 */
#include "game/Authoring/PointGizmoHandler.hpp"

#include "engine/graphics/Gizmos.hpp"

namespace Mirv::Utility::Triangulator {

namespace {
constexpr float kPointRadius = 0.1f;
constexpr engine::Color kPointColor{1.f, 0.f, 0.f, 1.f};
} // namespace

void PointGizmoHandler::OnDrawGizmos() const {
    if (vertices.empty())
        return;
    // The colour is shared gizmo state, so it is set before the spheres that use it.
    engine::Gizmos::color = kPointColor;
    for (const engine::Vector2& p : vertices)
        engine::Gizmos::DrawSphere(engine::Vector3(p.x, p.y, 0.f), kPointRadius);
}

void PointGizmoHandler::LateUpdate() {
    if (engine::Gizmos::enabled)
        OnDrawGizmos();
}

} // namespace Mirv::Utility::Triangulator

using Mirv::Utility::Triangulator::PointGizmoHandler;
BY_COMPONENT(PointGizmoHandler)
