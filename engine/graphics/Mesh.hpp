#pragma once
// The built-in meshes, generated on the CPU (the renderer uploads each one once).
//
// Sizes, which the level files are authored against: a unit cube; a sphere of diameter 1; a
// cylinder and a capsule 2 high and 1 across; a 10 x 10 plane on XZ facing up; a 1 x 1 quad
// on XY facing -Z (toward a camera looking down +Z). Triangles wind clockwise seen from the
// front, in the left-handed world (+X right, +Y up, +Z forward).

#include "engine/core/Bounds.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Codecs.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class BuiltinMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad };
BY_ENUM_NAMES(BuiltinMesh, "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad")
inline constexpr int kBuiltinMeshCount = 6;

// An axis-aligned box.

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // triangles
    Bounds bounds;
    // Every triangle's three vertices share one normal (a cube, a plane): the light that does
    // not depend on the view is the same across each triangle. Set for the built-in meshes.
    bool faceted = false;
};

// Whether every triangle of `d` has one normal at its three vertices.
bool HasFlatFaces(const MeshData& d);

// The mesh data of a built-in mesh; generated on first use and kept for the process.
const MeshData& GetBuiltinMesh(BuiltinMesh mesh);

// The round built-in meshes (sphere, cylinder, capsule) also come coarser, for copies that are
// small on screen: level 0 is the mesh itself, 32 segments around; each further level halves
// the segments (and a sphere's or capsule's rings). A polygon of n segments drawn r pixels in
// radius strays from the round outline by r (1 - cos(pi / n)) pixels at most, so RoundDetail
// picks the coarsest level that keeps this within kRoundOutlineTolerance: 8 segments up to 3.3
// pixels in radius, 16 up to 13, the full 32 beyond. The shading follows the interpolated
// normals, which are the same round surface's at every level.
inline constexpr int kRoundDetailLevels = 3;
inline constexpr float kRoundOutlineTolerance = 0.25f; // pixels
bool IsRound(BuiltinMesh mesh);
// Level `detail` of a round built-in mesh (0 and other meshes: GetBuiltinMesh(mesh); levels
// past the coarsest: the coarsest).
const MeshData& GetBuiltinMesh(BuiltinMesh mesh, int detail);
// The segments around of a round mesh's level `detail`.
int RoundSegments(int detail);
// The level for a round part `radiusPixels` in radius on screen (0 for NaN or infinite radii).
int RoundDetail(float radiusPixels);

// The unit cube with each face cut into a grid: cells[a] equal parts along axis a (at least 1).
// The cut points of an axis are one table for all faces, so faces meeting along an edge share
// its points exactly and the surface has no cracks; cells {1, 1, 1} is the built-in cube,
// triangle for triangle. The renderer draws large boxes with these, lit at the cells' corners.
MeshData MakeBoxGrid(const std::array<int, 3>& cells);

// A mesh made by code (a pane's shards, a triangulated outline), drawn by a MeshRenderer whose
// object has a MeshFilter holding it. Triangles may wind either way: such meshes are drawn from
// both sides. Every mesh has an id of its own for the process, so the renderer can keep what it
// uploaded; each change bumps version().
class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Positions replace the vertex list (normals and uvs reset to zero).
    void SetVertices(const std::vector<Vector3>& positions);
    // Three indices per triangle into the vertex list; indices out of range are dropped with
    // their triangle.
    void SetTriangles(const std::vector<int>& triangles);
    // Vertices, normals and triangles at once (flat-shaded shapes carry their own normals).
    void SetData(MeshData data);
    // Each vertex's normal: the normalised sum of the normals of the triangles using it.
    void RecalculateNormals();
    // The box around the vertices (empty at the origin when there are none).
    void RecalculateBounds();

    const MeshData& data() const { return m_data; }
    const Bounds& bounds() const { return m_data.bounds; }
    size_t vertexCount() const { return m_data.vertices.size(); }
    size_t triangleCount() const { return m_data.indices.size() / 3; }
    uint64_t id() const { return m_id; }
    uint64_t version() const { return m_version; }

private:
    MeshData m_data;
    uint64_t m_id;
    uint64_t m_version = 1;
};

} // namespace engine
