#pragma once
// NullRenderer: for headless runs. Opens no window and no GL context; counts what a frame
// would draw, so that tests can check batching without a display.

#include "engine/render/FrameRenderer.hpp"

namespace engine {

class NullRenderer final : public FrameRenderer {
public:
    NullRenderer(int width, int height) : m_width(width), m_height(height) {}
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void DrawFrame(const DrawList& list, const std::vector<OverlayQuad>& overlay) override;
    int TextTexture(const std::string& text, int pixelSize, bool bold, int& w, int& h) override;
    bool isNull() const override { return true; }

private:
    int m_width, m_height;
};

} // namespace engine
