#include "engine/render/NullRenderer.hpp"

namespace engine {

void NullRenderer::DrawFrame(const DrawList& list, const std::vector<OverlayQuad>& overlay) {
    m_stats.drawCalls = list.DrawCalls() + (overlay.empty() ? 0 : 1);
    m_stats.instances = list.InstanceCount();
    m_stats.uiElements = static_cast<int>(overlay.size());
}

int NullRenderer::TextTexture(const std::string& text, int pixelSize, bool, int& w, int& h) {
    // About the advance of DejaVu Sans: layout headless stays close to what a window shows.
    w = static_cast<int>(static_cast<float>(text.size()) * static_cast<float>(pixelSize) * 0.55f);
    h = static_cast<int>(static_cast<float>(pixelSize) * 1.2f);
    return 0;
}

} // namespace engine
