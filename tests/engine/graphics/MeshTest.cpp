// Built-in meshes: sizes as the game's data assumes them, triangles that face outward (a wrong
// winding makes faces vanish under back-face culling), and which ones are made of flat faces
// (the renderer lights those per face, so a smooth mesh marked faceted would look faceted).

#include "engine/graphics/Mesh.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <limits>
#include <cmath>

using namespace engine;

namespace {
// Triangles whose winding faces against their vertices' normals (culled where they should show).
int InwardTriangles(const MeshData& m) {
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& d = m.vertices[m.indices[i + 2]];
        const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
        // Degenerate pole triangles: two corners at the pole, a rounding error apart.
        if (std::min({glm::length(b.position - a.position), glm::length(d.position - b.position),
                      glm::length(a.position - d.position)}) < 1e-6f)
            continue;
        if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
    }
    return inward;
}
} // namespace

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
        EXPECT_EQ(InwardTriangles(m), 0);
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

// A box cut into cells: the cube's size and outward faces, (cells + 1) squared corners a face,
// and no cracks: every edge of every triangle is met by exactly one other triangle running the
// other way, at the very same points (a gap of a rounding error shows as dropped pixels). Cut
// into one cell an axis it is the built-in cube, triangle for triangle.
TEST(BuiltinMeshes, ABoxCutIntoCellsIsTheCubeWithoutCracks) {
    auto key = [](const Vector3& p) { return std::array<float, 3>{p.x, p.y, p.z}; };
    auto triangles = [&](const MeshData& m) {
        std::multiset<std::array<std::array<float, 3>, 3>> out;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            std::array<std::array<float, 3>, 3> t;
            for (int k = 0; k < 3; ++k) t[k] = key(m.vertices[m.indices[i + k]].position);
            std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end()); // same triangle, same winding
            out.insert(t);
        }
        return out;
    };
    EXPECT_EQ(triangles(MakeBoxGrid({1, 1, 1})), triangles(GetBuiltinMesh(BuiltinMesh::Cube)));

    for (const std::array<int, 3> cells : {std::array<int, 3>{3, 1, 7}, {5, 6, 3}, {48, 1, 48}}) {
        SCOPED_TRACE(testing::Message() << cells[0] << " x " << cells[1] << " x " << cells[2]);
        const MeshData m = MakeBoxGrid(cells);
        EXPECT_TRUE(m.faceted);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(m.bounds.size()[k], 1.f);
        size_t corners = 0, faceCells = 0;
        for (int a = 0; a < 3; ++a) {
            const int u = cells[(a + 1) % 3], v = cells[(a + 2) % 3];
            corners += 2 * size_t(u + 1) * size_t(v + 1);
            faceCells += 2 * size_t(u) * size_t(v);
        }
        EXPECT_EQ(m.vertices.size(), corners);
        ASSERT_EQ(m.indices.size(), faceCells * 6);
        std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges; // directed
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex* t[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]], &m.vertices[m.indices[i + 2]]};
            const Vector3 face = glm::cross(t[1]->position - t[0]->position, t[2]->position - t[0]->position);
            inward += glm::dot(face, t[0]->normal) <= 0;
            for (int k = 0; k < 3; ++k) ++edges[{key(t[k]->position), key(t[(k + 1) % 3]->position)}];
        }
        EXPECT_EQ(inward, 0);
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            unmatched += count != 1 || back == edges.end() || back->second != 1;
        }
        EXPECT_EQ(unmatched, 0);
    }
}

// The coarser levels of the round meshes are the same shape: the full mesh's size, outward
// faces, a sphere's normals pointing from its centre; and their widest ring strays from the
// circle by what RoundDetail reckons with, 0.5 (1 - cos(pi / segments)), so a copy drawn at the
// level RoundDetail picks stays within kRoundOutlineTolerance pixels of the round outline.
TEST(BuiltinMeshes, CoarserLevelsOfRoundMeshesAreTheSameShape) {
    for (BuiltinMesh mesh : {BuiltinMesh::Sphere, BuiltinMesh::Cylinder, BuiltinMesh::Capsule})
        for (int detail = 0; detail < kRoundDetailLevels; ++detail) {
            SCOPED_TRACE(std::string(EnumName(mesh)) + " level " + std::to_string(detail));
            const MeshData& m = GetBuiltinMesh(mesh, detail);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.bounds.size()[k], GetBuiltinMesh(mesh).bounds.size()[k], 1e-4f);
            EXPECT_FALSE(m.faceted);
            EXPECT_EQ(InwardTriangles(m), 0);
            if (mesh == BuiltinMesh::Sphere) {
                for (const MeshVertex& v : m.vertices) EXPECT_LT(glm::length(v.normal - glm::normalize(v.position)), 1e-4f);
            }
            // The midpoints of the edges joining two corners on the widest ring.
            float nearest = 1.f;
            auto radial = [](Vector3 p) { return std::hypot(p.x, p.z); };
            for (size_t i = 0; i < m.indices.size(); ++i) {
                const Vector3 a = m.vertices[m.indices[i]].position;
                const Vector3 b = m.vertices[m.indices[i % 3 == 2 ? i - 2 : i + 1]].position;
                if (a.y == b.y && radial(a) > 0.4999f && radial(b) > 0.4999f && a != b)
                    nearest = std::min(nearest, radial((a + b) * 0.5f));
            }
            const float stray = 0.5f * (1.f - std::cos(Mathf::PI / static_cast<float>(RoundSegments(detail))));
            EXPECT_NEAR(0.5f - nearest, stray, 1e-5f);
        }
    EXPECT_EQ(&GetBuiltinMesh(BuiltinMesh::Sphere, 0), &GetBuiltinMesh(BuiltinMesh::Sphere));
    EXPECT_EQ(&GetBuiltinMesh(BuiltinMesh::Cube, 2), &GetBuiltinMesh(BuiltinMesh::Cube));
    EXPECT_EQ(&GetBuiltinMesh(BuiltinMesh::Capsule, 9), &GetBuiltinMesh(BuiltinMesh::Capsule, kRoundDetailLevels - 1));
    EXPECT_LT(GetBuiltinMesh(BuiltinMesh::Sphere, 1).indices.size(), GetBuiltinMesh(BuiltinMesh::Sphere).indices.size() / 3);
}

// The level for a radius on screen: the coarsest whose outline strays by at most a quarter
// pixel (16 segments from 13.0 pixels down, 8 from 3.28), the full mesh for NaN or infinity.
TEST(BuiltinMeshes, RoundDetailKeepsTheOutlineWithinAQuarterPixel) {
    const std::pair<float, int> cases[] = {
        {0.f, 2}, {3.2f, 2}, {3.35f, 1}, {12.9f, 1}, {13.1f, 0}, {2000.f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& [radius, detail] : cases) EXPECT_EQ(RoundDetail(radius), detail) << radius;
}
