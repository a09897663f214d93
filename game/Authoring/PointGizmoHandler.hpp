#pragma once
// PointGizmoHandler: holds a 2D outline (points in order) for PolygonTester, and shows it in
// the debug overlay (--debug-draw) as red spheres of radius 0.1 at (x, y, 0) in world space
// (the object's own transform is not applied).

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/graphics/Material.hpp"

#include <memory>
#include <vector>

namespace Mirv::Utility::Triangulator {

class PointGizmoHandler : public engine::MonoBehaviour {
public:
    std::vector<engine::Vector2> vertices;
    // The material of the mesh made from the outline.
    std::shared_ptr<engine::Material> textureMaterial;

    void SetMaterial(std::shared_ptr<engine::Material> material) { textureMaterial = std::move(material); }
    std::shared_ptr<engine::Material> GetMaterial() const { return textureMaterial; }
    // A new array of the outline's points, in order.
    std::vector<engine::Vector2> GetPoints() const { return vertices; }

    // Draws the outline into the debug overlay (nothing for an empty outline).
    void OnDrawGizmos() const;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<PointGizmoHandler>& c) {
        c.Field("vertices", &PointGizmoHandler::vertices).Field("textureMaterial", &PointGizmoHandler::textureMaterial);
    }
};

} // namespace Mirv::Utility::Triangulator
