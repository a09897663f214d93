#pragma once
// Window: the SDL window with its OpenGL 3.3 core context (functions loaded by libepoxy), or
// in the browser the page's canvas with a WebGL 2 context.
// Portrait 540 x 960 by default, resizable and high-DPI aware. Under no display, set
// SDL_VIDEODRIVER=offscreen before opening: SDL then renders through EGL without any window
// system. Main thread only; one window at a time.

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Blockyard";
    int width = 540;  // logical size (window coordinates)
    int height = 960;
    bool resizable = true;
    bool hidden = false; // for tests and benchmarks
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Opens the window and its context; null with `error` set (SDL's reason included).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels (larger than the window's size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window coordinate.
    float pixelScale() const;
    float dpi() const;
    void Swap();
    bool fullscreen() const { return m_fullscreen; }
    void SetFullscreen(bool on);
    bool vsync() const { return m_vsync; }
    void SetVsync(bool on);
    uint32_t id() const;
    SDL_Window* sdl() const { return m_window; }

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullscreen = false;
    bool m_vsync = true;
};

} // namespace engine
