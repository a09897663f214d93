/*
 * Builds a flat mesh from another component's outline and shows it on this object. The outline and
 * material are copied in, the triangulator returns indices into those points, and the mesh goes to
 * a MeshFilter and MeshRenderer that are added when absent.
 */
#include "game/Authoring/PolygonTester.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/platform/Triangulator.hpp"

namespace Mirv::Utility::Triangulator {

bool PolygonTester::DoTriangulate() {
    PointGizmoHandler* source = handler.get();
    if (!source) {
        engine::Log::Error(gameObject()->name() + ": PolygonTester: handler: no outline to triangulate");
        return false;
    }
    // Both fields are refreshed before the cut, so they hold the latest outline even when it
    // yields no triangles.
    vertices2D = source->GetPoints();
    meshMaterial = source->textureMaterial;
    const std::vector<int> indices = engine::Triangulator(vertices2D).Triangulate();
    if (indices.empty())
        return false; // the triangulator has said why
    // Keeps the order and count of the outline's points, since the triangle indices refer to them
    // by position.
    std::vector<engine::Vector3> vertices;
    vertices.reserve(vertices2D.size());
    for (const engine::Vector2& p : vertices2D)
        vertices.emplace_back(p.x, p.y, 0.f);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(indices);
    // Normals are derived from the triangles, so this follows SetTriangles.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // Added once: a second triangulation reuses the renderer and filter of the first.
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer)
        renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter)
        filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->mesh = std::move(mesh);
    renderer->SetSharedMaterial(meshMaterial);
    return true;
}

} // namespace Mirv::Utility::Triangulator

using Mirv::Utility::Triangulator::PolygonTester;
BY_COMPONENT(PolygonTester)
