#pragma once
// One level started headless, as `blockyard --headless --autoplay --levels 1 --scene S` starts
// it: shared by the tests and benchmarks that drive the app's real frame.

#include <string>

namespace engine {
class Engine;
}

namespace app {

class Autoplay;

// Adds the input and render systems (the render pass runs with nothing drawn, as headless runs
// do), plays `scenePath` inside the full game (the start-up scene first, then this level), and
// lets the bot steer for one decided level. Returns the bot, or null with `error` saying what
// did not start.
Autoplay* StartHeadlessLevel(engine::Engine& game, const std::string& scenePath, std::string& error);

} // namespace app
