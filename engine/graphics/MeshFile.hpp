#pragma once
// Mesh files: a mesh made by code kept as an asset (assets/meshes/*.json), so that a scene's
// MeshFilter can name it:
//   {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]}
// Normals and bounds are worked out on loading. Reading is total: a broken file gives a null
// mesh and a one-line error naming the file and the place.

#include "engine/graphics/Mesh.hpp"

#include <memory>
#include <string>

namespace engine {

// The largest vertex count a mesh file may hold.
inline constexpr size_t kMaxMeshFileVertices = 65536;

std::shared_ptr<Mesh> ReadMeshFile(const std::string& fullPath, std::string& error);
// Writes the positions and triangles of `mesh`; false with `error` naming the file on failure.
bool WriteMeshFile(const Mesh& mesh, const std::string& fullPath, std::string& error);

} // namespace engine
