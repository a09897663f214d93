#pragma once
// The windowed and headless frame loops of the blockyard app.

#include <string>

namespace engine {
class Engine;
class RenderSystem;
} // namespace engine

namespace app {

struct LoopOptions {
    bool headless = false;
    int frames = 0; // 0: until quit
    std::string screenshot; // saved from the last frame drawn, when set
    bool frameStats = false;  // time every frame, count its allocations, print the figures
};

// Runs frames until the frame count is reached, the game quits or the window closes.
// Returns the process exit code.
int RunLoop(engine::Engine& engine, engine::RenderSystem& render, const LoopOptions& options);

} // namespace app
