// Built-in meshes: sizes as the game's data assumes them, triangles that face outward (a wrong
// winding makes faces vanish under back-face culling), and which ones are made of flat faces
// (the renderer lights those per face, so a smooth mesh marked faceted would look faceted).

#include "engine/graphics/Mesh.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

TEST(BuiltinMeshes, SizesAndOutwardWinding) {
    struct Case {
        BuiltinMesh mesh;
        Vector3 size;
        bool faceted;
    };
    const Case cases[] = {
        {BuiltinMesh::Cube, {1, 1, 1}, true},      {BuiltinMesh::Sphere, {1, 1, 1}, false},
        {BuiltinMesh::Cylinder, {1, 2, 1}, false}, {BuiltinMesh::Capsule, {1, 2, 1}, false},
        {BuiltinMesh::Plane, {10, 0, 10}, true},   {BuiltinMesh::Quad, {1, 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.mesh));
        const MeshData& m = GetBuiltinMesh(c.mesh);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_FALSE(m.indices.empty());
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.bounds.size()[k], c.size[k], 1e-3f);
        EXPECT_NEAR(glm::length(m.bounds.center), 0.f, 1e-4f);
        EXPECT_EQ(m.faceted, c.faceted);
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(face) < 1e-9f) continue; // degenerate pole triangles
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_EQ(GetBuiltinMesh(BuiltinMesh::Quad).vertices[0].normal, Vector3(0, 0, -1));
}

TEST(BuiltinMeshes, TransformedBoundsEncloseTheTurnedBox) {
    const Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    const Matrix4x4 m = glm::translate(Matrix4x4(1), Vector3(2, 0, 0)) *
                        glm::mat4_cast(QuatFromEuler({0, 45, 0})) *
                        glm::scale(Matrix4x4(1), Vector3(2, 1, 1));
    const Bounds b = unit.Transformed(m);
    EXPECT_NEAR(b.center.x, 2.f, 1e-5f);
    // A 2 x 1 footprint turned by 45 degrees spans (2 + 1) / sqrt(2) on x and z.
    EXPECT_NEAR(b.size().x, 3.f / std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(b.size().z, 3.f / std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(b.size().y, 1.f, 1e-5f);
}
