#pragma once
// The UI as overlay quads: every root canvas of the loaded scenes, world-space canvases first
// (projected through the main camera, so labels over characters sit where their transform is),
// then screen-space ones in sortingOrder, each tree in hierarchy order so that later elements
// are on top. Images become (filled) quads, text becomes one textured quad per run.

#include "engine/render/FrameRenderer.hpp"

#include <vector>

namespace engine {

class Camera;

// Appends the quads of every visible canvas to `out`.
void CollectUiOverlay(FrameRenderer& renderer, const Camera* camera, std::vector<OverlayQuad>& out);

} // namespace engine
