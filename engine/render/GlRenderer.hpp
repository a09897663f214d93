#pragma once
// GlRenderer: draws frames with OpenGL 3.3 into the window.
//
// A frame is drawn into an offscreen framebuffer (multisampled when `msaa` > 0, for smooth
// edges), resolved, and copied to the window; screenshots read the resolved image. Passes:
// opaque meshes near to far (one instanced draw per mesh, and one more for dissolving rocks),
// the gradient background (full screen on the far plane, so only where nothing else is), blob
// shadows, see-through meshes far to near, particles, then the overlay quads.
// Lighting is one directional light with a sky/ground ambient and a soft rim.

#include "engine/render/FrameRenderer.hpp"
#include "engine/render/Window.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

struct GlRendererOptions {
    int msaa = 4;         // samples; 0 for none
    std::string fontPath; // a TrueType font for text
};

class GlRenderer final : public FrameRenderer {
public:
    // Needs the window's context to be current. Null with `error` set when the GL version or
    // the shaders are not usable.
    static std::unique_ptr<GlRenderer> Create(Window& window, const GlRendererOptions& options,
                                              std::string& error);
    ~GlRenderer() override;

    int width() const override;
    int height() const override;
    void DrawFrame(const DrawList& list, const std::vector<OverlayQuad>& overlay) override;
    void Present() override;
    bool ReadPixels(PixelImage& out) override;
    int TextTexture(const std::string& text, int pixelSize, bool bold, int& w, int& h) override;
    int PixelTexture(const void* key, const uint8_t* rgba, int w, int h) override;

    struct Impl;

private:
    GlRenderer() = default;
    Window* m_window = nullptr;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
