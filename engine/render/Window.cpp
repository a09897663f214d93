/*
 * Opens an SDL window with a double-buffered OpenGL context and answers size, scale and swap
 * queries on it. Open runs in a fixed order: video subsystem, context attributes, window, context,
 * then vsync, which needs a current context. Each failure leaves SDL's reason in the error string
 * and returns null. The size queries ask SDL afresh on each call, so they follow resizes without
 * any cached state.
 */
#include "engine/render/Window.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // In the browser: a WebGL 2 context (OpenGL ES 3.0) on the page's canvas.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads the GL attributes when it creates the window and context, so they must be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the renderer draws into its own framebuffer
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
    if (!w->m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        return nullptr; // the destructor closes the window
    }
    w->m_fullscreen = o.fullscreen;
    w->SetVsync(o.vsync);
    return w;
}

// The context goes before the window it was created for, and both tests let a partly opened Window
// be destroyed.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Never below 1, so a zero size can't reach a caller's division or framebuffer allocation.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w > 0 ? w : 1;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h > 0 ? h : 1;
}

// A 540-wide window with a 1080-pixel drawable gives 2; a zero width gives 1.
float Window::pixelScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.f;
}

// Without a usable display or reported DPI, falls back to 96 per unit of scale, so 192 at scale 2.
float Window::dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96.f * pixelScale();
}

void Window::Swap() { SDL_GL_SwapWindow(m_window); }

// The flag changes only after SDL accepts the switch, so fullscreen() keeps the old state on
// failure.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    m_fullscreen = on;
}

// m_vsync records whether either interval was accepted, not what was asked for.
void Window::SetVsync(bool on) {
    // Adaptive vsync first (tears rather than stalls on a late frame), then plain vsync.
    if (on) m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else {
        SDL_GL_SetSwapInterval(0);
        m_vsync = false;
    }
}

uint32_t Window::id() const { return SDL_GetWindowID(m_window); }

} // namespace engine
