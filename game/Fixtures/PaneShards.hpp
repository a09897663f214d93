#pragma once
// The shards of a glass pane, made by our own mesh code: the pane is the unit box (x and y
// from -0.5 to 0.5 across its face, z from -0.5 to 0.5 through it, scaled by the pane's
// transform), cut into `pieces` wedges around a breaking point near its middle. Each wedge is a
// convex prism with flat faces; the cut is the same for the same pieces and seed, and the
// wedges together cover the face exactly.

#include "engine/graphics/Mesh.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Fixtures {

// How many wedges a pane can be cut into.
inline constexpr int kMinPieces = 3;
inline constexpr int kMaxPieces = 16;

// The outline of wedge `index` of `pieces` on the pane's face, counter-clockwise.
std::vector<engine::Vector2> ShardOutline(int index, int pieces, uint32_t seed);
// The wedge as a closed prism (vertices in the pane's unit space), normals out, bounds set.
engine::MeshData ShardMesh(int index, int pieces, uint32_t seed);
// The same as a shared mesh; one per (index, pieces, seed) for the whole run.
std::shared_ptr<engine::Mesh> SharedShardMesh(int index, int pieces, uint32_t seed);

} // namespace Fixtures
