#pragma once
// The windowed and headless frame loops of the blockyard app.

#include <string>

namespace engine {
class Engine;
class RenderSystem;
} // namespace engine

namespace app {

// Game time a headless (or fixed-step) frame advances by.
inline constexpr double kFixedStep = 1.0 / 60.0;

struct LoopOptions {
    bool headless = false;
    int frames = 0; // 0: until quit
    std::string screenshot; // saved from the last frame drawn, when set
    bool frameStats = false;  // time every frame, count its allocations, print the figures
    bool allocationTrace = false; // with frameStats: the call stacks of steady play's allocations
    // Windowed, advance game time by kFixedStep a frame instead of the wall time it took (the
    // headless loop always does), so that a seeded run shows the same frame every time.
    bool fixedStep = false;
};

// Makes SIGINT and SIGTERM end the loop after the frame in progress, so that the app shuts
// down as on a quit (scenes unloaded, store closed). Call before SDL_Init, with SDL's own
// handlers turned off.
void InstallStopSignals();
// The signal that ended the loop, or 0.
int StopSignal();

// Runs frames until the frame count is reached, the game quits, the window closes or a stop
// signal arrives. Returns the process exit code: 0, or after a stop signal 0 in a window and
// 128 + the signal headless (130 for SIGINT, 143 for SIGTERM), as shells report it.
int RunLoop(engine::Engine& engine, engine::RenderSystem& render, const LoopOptions& options);

} // namespace app
