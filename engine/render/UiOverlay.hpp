#pragma once
// The UI as overlay quads: every root canvas of the loaded scenes, world-space canvases first
// (projected through the main camera, so labels over characters sit where their transform is),
// then screen-space ones in sortingOrder, each tree in hierarchy order so that later elements
// are on top. Images become (filled) quads, text becomes one textured quad per run.
//
// The canvases come from Canvas::Live (no walk of the scene), and the lists a frame needs are
// kept as members, so a steady frame allocates nothing here.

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

    // One run of a text line as drawn: its texture and size in pixels.
    struct Piece {
        int tex, w, h;
        Vector4 color;
    };
    struct Line {
        size_t first = 0, count = 0; // its pieces in m_pieces
        float width = 0, height = 0;
    };
    std::vector<Canvas*> m_roots;
    std::vector<Piece> m_pieces;
    std::vector<Line> m_lines;
};

} // namespace engine
