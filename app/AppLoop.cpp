/*
 * Runs the engine frame by frame, either headless at a fixed step or in a window with SDL events,
 * pause, fullscreen and frame pacing. Both loops wrap each engine frame in a FrameWatch and save
 * the screenshot, if asked for, once the loop has ended. A stop signal only sets a flag, which the
 * loops poll between frames, so a frame in progress is finished first.
 */
#include "AppLoop.hpp"
#include "Autoplay.hpp"
#include "FrameStats.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/render/RenderSystem.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <csignal>
#include <thread>

namespace app {

namespace {

// Written by the signal handler, which may interrupt the loop anywhere, hence the type that can be
// stored to in one piece.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

bool Stopped() { return g_stopSignal != 0; }

// Esc pauses the game (time stops, the frame keeps drawing with a notice); Esc again resumes.
class Pause {
public:
    void Toggle(engine::RenderSystem& render) {
        m_paused = !m_paused;
        if (m_paused) {
            // Saved rather than assumed to be 1, so a slowed game resumes slowed. A scale set
            // elsewhere during the pause is overwritten on resuming.
            m_savedScale = engine::Time::timeScale;
            engine::Time::timeScale = 0.f;
            render.SetStatusText("Paused - press Esc to resume");
        } else {
            engine::Time::timeScale = m_savedScale;
            render.SetStatusText("");
        }
    }

private:
    bool m_paused = false;
    float m_savedScale = 1.f;
};

void SaveShot(engine::RenderSystem& render, const std::string& path) {
    std::string err;
    if (render.SaveScreenshot(path, err)) engine::Log::Info("Saved a screenshot to " + path);
    else engine::Log::Error(err);
}

// Frame statistics around each frame when asked for (nothing is done otherwise).
class FrameWatch {
public:
    FrameWatch(engine::Engine& engine, const LoopOptions& o) : m_autoplay(engine.System<Autoplay>()) {
        if (o.frameStats) m_stats.emplace();
        // Nested in frameStats, since m_stats is empty without it: allocationTrace alone has no
        // effect.
        if (o.frameStats && o.allocationTrace) m_stats->TraceAllocations();
    }
    // The watch is a local of the loop function, so the figures print as that function returns,
    // after the screenshot is saved.
    ~FrameWatch() {
        if (m_stats) m_stats->Print(stderr);
    }
    void Begin() {
        if (m_stats) m_stats->BeginFrame();
    }
    void End() {
        // Asked after the frame has run, so the frame in which a level is decided already counts
        // as not playing.
        if (m_stats) m_stats->EndFrame(m_autoplay.playing());
    }

private:
    Autoplay& m_autoplay;
    std::optional<FrameStats> m_stats;
};

int RunHeadless(engine::Engine& engine, engine::RenderSystem& render, const LoopOptions& o) {
    FrameWatch watch(engine, o);
    for (int i = 0; o.frames == 0 || i < o.frames; ++i) {
        watch.Begin();
        engine.Frame(kFixedStep);
        watch.End();
        // Tested after the frame, so a signal that is already pending still lets one frame run.
        if (engine::Application::isQuitting || Stopped()) break;
    }
    if (!o.screenshot.empty()) SaveShot(render, o.screenshot);
    return Stopped() ? 128 + g_stopSignal : 0;
}

int RunWindowed(engine::Engine& engine, engine::RenderSystem& render, const LoopOptions& o) {
    using Clock = std::chrono::steady_clock;
    auto& source = engine.System<engine::InputSystem>().source();
    Pause pause;
    FrameWatch watch(engine, o);
    auto last = Clock::now();
    for (int frame = 0; o.frames == 0 || frame < o.frames; ++frame) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            // Repeats are left out so that a held Esc toggles the pause once; the repeats and the
            // key's release still go on to the game's input.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_ESCAPE) {
                    pause.Toggle(render);
                    continue;
                }
                if (e.key.keysym.sym == SDLK_F11 && render.window()) {
                    render.window()->SetFullscreen(!render.window()->fullscreen());
                    continue;
                }
            }
            engine::FeedSdlEvent(source, e);
        }
        // Tested before the frame, so a quit event ends the loop without running another one.
        if (quit || engine::Application::isQuitting || Stopped()) break;

        // Vsync follows the game's setting; without it, the target frame rate is kept here.
        if (render.window()) {
            const bool wantVsync = engine::QualitySettings::vSyncCount > 0;
            // Compared each frame, so a setting changed during play takes effect, while SetVsync
            // is called only on a difference.
            if (wantVsync != render.window()->vsync()) render.window()->SetVsync(wantVsync);
        }
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // After a 2 s stall the game advances 0.1 s; the rest is lost, as `last` has already moved
        // on.
        dt = std::min(dt, 0.1); // a stall (window drag, breakpoint) is not replayed as game time
        if (o.fixedStep) dt = kFixedStep;
        watch.Begin();
        engine.Frame(dt);
        watch.End();

        const int target = engine::Application::targetFrameRate;
        if (target > 0 && !(render.window() && render.window()->vsync())) {
            // Counted from the frame's start, so work is part of the budget: at a target of 60, a
            // 10 ms frame sleeps about 6.7 ms. A frame that overran is already past due and does
            // not wait.
            const auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
    }
    if (!o.screenshot.empty()) SaveShot(render, o.screenshot);
    return 0;
}

} // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return g_stopSignal; }

int RunLoop(engine::Engine& engine, engine::RenderSystem& render, const LoopOptions& options) {
    const int code = options.headless ? RunHeadless(engine, render, options) : RunWindowed(engine, render, options);
    // The loop function has returned, so any frame statistics are printed before this message.
    // Only two signals are installed, so one that is not SIGINT is SIGTERM.
    if (Stopped())
        engine::Log::Info(std::string("stopped by ") + (g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM") +
                          "; shutting down");
    return code;
}

} // namespace app
