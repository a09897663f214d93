#pragma once
// RenderSystem: the frame's last phase. Builds the draw list from the main camera and the live
// renderers, adds the overlay (every canvas, then the status and FPS labels), hands both to the
// frame renderer and presents. Started by the app (or a test) with a window and GL, or
// headless with the null renderer; before Start it draws nothing.
//
// In its frame-begin hook it passes the drawable size to Screen (through the input source), so
// layout and cameras see the window's current size for the whole frame.

#include "engine/core/Engine.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/FrameRenderer.hpp"
#include "engine/render/UiOverlay.hpp"
#include "engine/render/Window.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RenderOptions {
    bool headless = false;
    WindowOptions window;
    int msaa = 4;
    // A TrueType font; empty: <assets>/fonts/DejaVuSans.ttf, else the system's DejaVu Sans.
    std::string fontPath;
    int headlessWidth = 1080, headlessHeight = 1920;
    // Headless, whether each frame still builds the draw list and the UI overlay for the null
    // renderer (its draw statistics, tests that count draws). Off, a headless frame does no
    // render work unless showFps asks for its label.
    bool headlessDraws = true;
};

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // Opens the window and the GL renderer, or the null renderer when headless. False with
    // `error` set when no window or usable GL context can be had.
    bool Start(const RenderOptions& options, std::string& error);
    bool started() const { return m_renderer != nullptr; }
    // Whether the frames are drawn (or counted) at all: false before Start and in a headless
    // run that builds no draw list. Work that only changes what a frame shows may be left out
    // when this is false.
    bool drawsFrames() const { return m_renderer && (m_headlessDraws || showFps); }

    void FrameBegin() override;
    void Render() override;
    int Order() const override { return -200; }

    FrameRenderer* renderer() const { return m_renderer.get(); }
    Window* window() const { return m_window.get(); }
    const DrawList& drawList() const { return m_list; }
    // The overlay quads of the last frame built, bottom first.
    const std::vector<OverlayQuad>& overlay() const { return m_overlay; }
    const RenderStats& stats() const;

    // Saves the frame drawn last as a PNG; false with `error` naming the file on failure.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // A centred label over the frame (the app's pause notice); empty for none.
    void SetStatusText(std::string text) { m_status = std::move(text); }
    bool showFps = false;
    float fps() const { return m_fps; }

    // Adds overlay quads each frame after the canvases (debug views, tools). Called in
    // registration order.
    using OverlayHook = std::function<void(FrameRenderer&, std::vector<OverlayQuad>&)>;
    void AddOverlayHook(OverlayHook hook) { m_hooks.push_back(std::move(hook)); }

    // The font Start would use: the asset tree's copy, else the system's. Empty with `error`
    // naming the places looked at when there is none.
    static std::string FindFont(const std::string& assetRoot, std::string& error);

private:
    void AddLabel(const std::string& text, int px, Vector2 centre, Vector4 color, bool backdrop);

    std::unique_ptr<Window> m_window;
    std::unique_ptr<FrameRenderer> m_renderer;
    DrawList m_list;
    std::vector<OverlayQuad> m_overlay;
    UiOverlay m_ui;
    std::vector<OverlayHook> m_hooks;
    std::string m_status;
    float m_fps = 0.f;
    std::chrono::steady_clock::time_point m_last{};
    RenderStats m_empty;
    bool m_headlessDraws = true;
};

} // namespace engine
