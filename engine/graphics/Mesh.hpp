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
};

// The mesh data of a built-in mesh; generated on first use and kept for the process.
const MeshData& GetBuiltinMesh(BuiltinMesh mesh);

} // namespace engine
