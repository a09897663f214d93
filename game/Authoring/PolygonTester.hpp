#pragma once
// PolygonTester: turns a PointGizmoHandler's outline into a flat mesh on its own object (the
// outline's points at z 0, cut into triangles by the platform's triangulator), shown by a
// MeshRenderer with the handler's material. An authoring action: the tool runs it to make a
// floor from an outline; the game never does.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/graphics/Material.hpp"
#include "game/Authoring/PointGizmoHandler.hpp"

#include <memory>
#include <vector>

namespace Mirv::Utility::Triangulator {

class PolygonTester : public engine::MonoBehaviour {
public:
    engine::Ref<PointGizmoHandler> handler;
    // The outline and the material taken at the last triangulation.
    std::vector<engine::Vector2> vertices2D;
    std::shared_ptr<engine::Material> meshMaterial;

    // Builds the mesh; false (and nothing changed on the object) without a handler or when the
    // outline cannot be cut into triangles.
    bool DoTriangulate();

    static void Reflect(engine::ClassBuilder<PolygonTester>& c) {
        c.Field("handler", &PolygonTester::handler)
            .Field("vertices2D", &PolygonTester::vertices2D)
            .Field("meshMaterial", &PolygonTester::meshMaterial);
        c.Handler("DoTriangulate", &PolygonTester::Triangulate);
    }

private:
    void Triangulate() { DoTriangulate(); }
};

} // namespace Mirv::Utility::Triangulator
