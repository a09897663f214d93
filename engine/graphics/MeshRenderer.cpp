/*
 * Applies BY_COMPONENT to the three mesh components in one place.
 */
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SkinnedMeshRenderer.hpp"

namespace engine {
BY_COMPONENT(MeshRenderer)
BY_COMPONENT(MeshFilter)
BY_COMPONENT(SkinnedMeshRenderer)
} // namespace engine
