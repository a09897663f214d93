#include "engine/render/RenderSystem.hpp"

#include "engine/core/Log.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/CameraRig.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/GlRenderer.hpp"
#include "engine/render/NullRenderer.hpp"

#include <cstdio>
#include <filesystem>

namespace engine {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    m_renderer.reset(); // GL objects go before the context
    m_window.reset();
}

std::string RenderSystem::FindFont(const std::string& assetRoot, std::string& error) {
    std::error_code ec;
    const std::string local = (std::filesystem::path(assetRoot) / "fonts" / "DejaVuSans.ttf").string();
    // An empty root would make the path relative to the working directory, so it is skipped. The
    // error_code overload turns a filesystem error into "not found" instead of an exception.
    if (!assetRoot.empty() && std::filesystem::exists(local, ec)) return local;
    if (std::filesystem::exists(kSystemFont, ec)) return kSystemFont;
    error = "no font for text: neither " + local + " nor " + kSystemFont +
            " exists (install fonts-dejavu-core)";
    return {};
}

bool RenderSystem::Start(const RenderOptions& options, std::string& error) {
    // The camera rig is made here, outside any frame, so that no system is added while the
    // engine walks its systems.
    Engine::Get().System<CameraRig>();
    m_headlessDraws = !options.headless || options.headlessDraws;
    if (options.headless) {
        m_renderer = std::make_unique<NullRenderer>(options.headlessWidth, options.headlessHeight);
        return true;
    }
    m_window = Window::Open(options.window, error);
    if (!m_window) return false;
    GlRendererOptions gl;
    gl.msaa = options.msaa;
    gl.fontPath = options.fontPath;
    if (gl.fontPath.empty()) {
        std::string fontError;
        gl.fontPath = FindFont(Engine::Get().options().assetRoot, fontError);
        // A missing font is only logged: Start goes on with an empty path and can still succeed.
        if (gl.fontPath.empty()) Log::Error(fontError);
    }
    auto r = GlRenderer::Create(*m_window, gl, error);
    if (!r) {
        // Closes the window again, so a failed Start leaves neither pointer set.
        m_window.reset();
        return false;
    }
    m_renderer = std::move(r);
    // Publishes the drawable size at once, without waiting for the next frame's hook.
    FrameBegin();
    return true;
}

// Returns a reference, so the fallback before Start has to be a member and not a temporary.
const RenderStats& RenderSystem::stats() const { return m_renderer ? m_renderer->stats() : m_empty; }

void RenderSystem::FrameBegin() {
    if (!m_window) return;
    auto& source = Engine::Get().System<InputSystem>().source();
    const int w = m_window->drawableWidth(), h = m_window->drawableHeight();
    if (w != Screen::width || h != Screen::height) source.SetScreen(w, h, m_window->dpi());
    const float s = m_window->pixelScale();
    source.windowToPixels = {s, s};
}

// Needs m_renderer to be set. Screen y grows upwards, and corners run bottom-left, top-left,
// top-right, bottom-right.
void RenderSystem::AddLabel(const std::string& text, int px, Vector2 centre, Vector4 color, bool backdrop) {
    int w = 0, h = 0;
    const int tex = m_renderer->TextTexture(text, px, true, w, h);
    const float hw = static_cast<float>(w) * 0.5f, hh = static_cast<float>(h) * 0.5f;
    if (backdrop) {
        const float padX = static_cast<float>(px), padY = static_cast<float>(px) * 0.6f;
        OverlayQuad b;
        b.corners = {Vector2(centre.x - hw - padX, centre.y - hh - padY), Vector2(centre.x - hw - padX, centre.y + hh + padY),
                     Vector2(centre.x + hw + padX, centre.y + hh + padY), Vector2(centre.x + hw + padX, centre.y - hh - padY)};
        b.color = {0.1f, 0.08f, 0.2f, 0.55f};
        m_overlay.push_back(b);
    }
    // Texture 0, as the null renderer returns, drops the glyph quad; a backdrop already pushed
    // stays and is counted.
    if (!tex) return;
    OverlayQuad q;
    q.corners = {Vector2(centre.x - hw, centre.y - hh), Vector2(centre.x - hw, centre.y + hh),
                 Vector2(centre.x + hw, centre.y + hh), Vector2(centre.x + hw, centre.y - hh)};
    q.color = color;
    q.texture = tex;
    m_overlay.push_back(q);
}

void RenderSystem::Render() {
    if (!m_renderer) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_last.time_since_epoch().count() != 0) {
        const float dt = std::chrono::duration<float>(now - m_last).count();
        if (dt > 0) m_fps = m_fps <= 0 ? 1.f / dt : m_fps * 0.9f + (1.f / dt) * 0.1f;
    }
    m_last = now;
    if (!m_headlessDraws && !showFps) return; // nothing is looked at or counted

    const int w = m_renderer->width(), h = m_renderer->height();
    m_list.Build(Camera::main(), static_cast<float>(w) / static_cast<float>(std::max(1, h)), static_cast<float>(h));
    m_overlay.clear();
    m_ui.Collect(*m_renderer, Camera::main(), m_overlay);
    for (auto& hook : m_hooks) hook(*m_renderer, m_overlay);
    const float unit = static_cast<float>(std::min(w, h)) / 540.f;
    if (!m_status.empty())
        AddLabel(m_status, static_cast<int>(28 * unit), {w * 0.5f, h * 0.5f}, {1, 1, 1, 1}, true);
    if (showFps) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f FPS", static_cast<double>(m_fps));
        AddLabel(buf, static_cast<int>(14 * unit), {40.f * unit, h - 18.f * unit}, {1, 1, 1, 0.9f}, true);
    }
    m_renderer->DrawFrame(m_list, m_overlay);
    m_renderer->Present();
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
    PixelImage image;
    if (!m_renderer || !m_renderer->ReadPixels(image)) {
        error = path + ": no frame to save (the headless renderer draws no pixels)";
        return false;
    }
    return WritePng(image, path, error);
}

} // namespace engine
