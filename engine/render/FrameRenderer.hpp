#pragma once
// FrameRenderer: the back end that turns a frame's draw list into pixels (GlRenderer) or into
// nothing at all (NullRenderer, for headless runs).

#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the last frame cost, for tests, benchmarks and the FPS overlay.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int uiElements = 0;
};

// An RGBA8 image, top row first.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixel (x, y) with y counted from the top; {0,0,0,0} outside the image.
    std::array<uint8_t, 4> At(int x, int y) const;
};

// Writes `image` as a PNG file; false with `error` naming the file on failure.
bool WritePng(const PixelImage& image, const std::string& path, std::string& error);

// A screen-space quad of the overlay pass (UI, text, pause and FPS labels). Corners in pixels
// from the bottom-left, in the order bottom-left, top-left, top-right, bottom-right.
struct OverlayQuad {
    std::array<Vector2, 4> corners;
    // Texture coordinates with v = 0 at the image's top row (textures are stored top row first).
    std::array<Vector2, 4> uvs{Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)};
    Vector4 color{1.f};
    int texture = 0; // 0: plain colour; else a handle from TextTexture or ImageTexture
};

// The axis-aligned box of a quad's four points (its corners, or its texture coordinates).
struct QuadBox {
    float x0, y0, x1, y1;
};
inline QuadBox BoxOf(const std::array<Vector2, 4>& points) {
    QuadBox b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vector2& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // The size drawn to, in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws the 3D list, then `overlay` in order on top; does not present.
    virtual void DrawFrame(const DrawList& list, const std::vector<OverlayQuad>& overlay) = 0;
    // A texture holding `text` in white (tinted when drawn), its size in pixels in w and h.
    // Cached by text and size; 0 when text cannot be drawn (the null renderer estimates w, h).
    virtual int TextTexture(const std::string& text, int pixelSize, bool bold, int& w, int& h) = 0;
    // Moves on whenever text textures handed out before may have been dropped: a layout that
    // kept TextTexture's answers is good while this stays the same.
    uint64_t textGeneration() const { return m_textGeneration; }
    // A texture of decoded RGBA pixels (top row first), uploaded once per `key` (the owner of
    // the pixels, such as a sprite asset); 0 when this renderer keeps no textures.
    virtual int PixelTexture(const void* key, const uint8_t* rgba, int w, int h) { return 0; }
    // Shows the frame drawn last (swaps the window's buffers).
    virtual void Present() {}
    // Reads back the frame drawn last; false when this renderer has no pixels.
    virtual bool ReadPixels(PixelImage& out) { return false; }
    virtual bool isNull() const { return false; }
    const RenderStats& stats() const { return m_stats; }

protected:
    RenderStats m_stats;
    uint64_t m_textGeneration = 1;
};

} // namespace engine
