// A 120 s match through the app's own headless frame: the loop, the autoplay bot, input, the
// game and the render pass with the null renderer, as `blockyard --headless --autoplay
// --levels 1` runs them. Prints the level's report line, then the frame statistics (wall time,
// allocations per frame, the frame against Bullet's stepSimulation in the same frames) and the
// wall time of the match.
//
//   bench_game_match [--level N]   (N: the index in the level list, as a player who has
//                                   completed N levels; 0 by default)

#include "AppLoop.hpp"
#include "Autoplay.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/RenderSystem.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class QuietSdk : public engine::DeferredReadySdk {
public:
    void LevelStarted(int64_t) override {}
    void LevelCompleted(int64_t) override {}
    void LevelFailed(int64_t) override {}
};

} // namespace

int main(int argc, char** argv) {
    int level = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_game_match [--level N]\n");
            return 2;
        }
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::Random::InitState(11);
    engine::PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
    engine::PlayerPrefs::SetInt("Level", level);
    engine::PublisherSdk::Install(std::make_unique<QuietSdk>());
    engine::Audio::Init(true);
    int code = 0;
    {
        engine::EngineOptions options;
        options.assetRoot = BLOCKYARD_ASSET_DIR;
        engine::Engine game(options);
        game.System<engine::InputSystem>();
        auto& render = game.System<engine::RenderSystem>();
        engine::RenderOptions ro;
        ro.headless = true;
        ro.headlessDraws = false; // as the shipped binary runs headless
        std::string err;
        if (!render.Start(ro, err) || !engine::SceneManager::LoadSceneNow(game.project().firstScene).IsValid()) {
            std::fprintf(stderr, "the game did not start: %s\n", err.c_str());
            code = 1;
        } else {
            app::AutoplayOptions ao;
            ao.autoplay = true;
            ao.levels = 1;
            game.System<app::Autoplay>().Configure(ao);
            app::LoopOptions lo;
            lo.headless = true;
            lo.frameStats = true;
            const auto t0 = std::chrono::steady_clock::now();
            code = app::RunLoop(game, render, lo);
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("level %d: the whole loop %.3f s (start-up, the match, the outcome)\n", level, wall);
        }
        game.Quit();
    }
    engine::PlayerPrefs::Close();
    engine::Audio::Shutdown();
    return code;
}
