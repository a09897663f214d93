#pragma once
// The UI as overlay quads: every root canvas of the loaded scenes, world-space canvases first
// (projected through the main camera, so labels over characters sit where their transform is),
// then screen-space ones in sortingOrder, each tree in hierarchy order so that later elements
// are on top. Images become (filled) quads, text becomes one textured quad per run.
//
// The canvases come from Canvas::Live (no walk of the scene), the root list is kept as a
// member, and each label keeps its laid-out runs (Text::DrawnLayout) until it changes, so a
// steady frame allocates nothing here.

#include "engine/render/FrameRenderer.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Text;

class UiOverlay {
public:
    // Appends the quads of every visible canvas to `out`.
    void Collect(FrameRenderer& renderer, const Camera* camera, std::vector<OverlayQuad>& out);

private:
    using Corners = std::array<Vector2, 4>;
    void Walk(FrameRenderer& r, const GameObject& go, const Camera* worldCamera, std::vector<OverlayQuad>& out);
    void AddText(FrameRenderer& r, const Text& text, const Corners& c, std::vector<OverlayQuad>& out);

    std::vector<Canvas*> m_roots;
};

} // namespace engine
