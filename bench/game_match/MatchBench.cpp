// Headless matches through the app's own frame: each frame is engine.Frame as `blockyard
// --headless --autoplay --levels 1` runs it (input, the autoplay bot, the game, the render pass
// with the null renderer), timed and counted by the app's frame statistics. For each level asked
// for it prints the level's report line, the frame statistics (wall time, allocations per frame,
// the frame against Bullet's stepSimulation in the same frames) and the wall time of the whole
// level and of its match scaled to a 120 s match.
//
//   bench_game_match [--scene NAME]... [--blocks N] [--allocation-trace]
//
// With no --scene: one arena (Arena7, the largest), one grinder level (Grinder1) and the arena
// topped up to 500 blocks. --blocks N tops every arena played up to N blocks before its match
// starts (copies of its own blocks on a grid over the area its blocks cover).
// --allocation-trace prints the call stacks of the allocations made in steady play.

#include "AppLoop.hpp"
#include "Autoplay.hpp"
#include "FrameStats.hpp"
#include "HeadlessLevel.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Arena/Match/SceneHolder.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 11;
constexpr float kBlockSpacing = 1.3f; // between the copies' centres
constexpr double kMatchSeconds = 120.0;

class QuietSdk : public engine::DeferredReadySdk {
public:
    void LevelStarted(int64_t) override {}
    void LevelCompleted(int64_t) override {}
    void LevelFailed(int64_t) override {}
};

// Copies of the level's blocks on a grid over the area they cover, at their height, until the
// level holds `total` blocks. False when the level has no blocks to copy.
bool TopUpBlocks(int total) {
    std::vector<engine::GameObject*> rocks;
    engine::FindGameObjectsWithTag("Rock", rocks);
    if (rocks.empty()) return false;
    engine::Vector3 lo = rocks[0]->transform()->position(), hi = lo;
    for (engine::GameObject* r : rocks) {
        lo = glm::min(lo, r->transform()->position());
        hi = glm::max(hi, r->transform()->position());
    }
    const int have = static_cast<int>(rocks.size());
    const int missing = total - have;
    if (missing <= 0) return true;
    const int across = std::max(1, static_cast<int>((hi.x - lo.x) / kBlockSpacing) + 1);
    const int deep = std::max(1, static_cast<int>((hi.z - lo.z) / kBlockSpacing) + 1);
    const int layers = (missing + across * deep - 1) / (across * deep);
    int made = 0;
    for (int layer = 0; layer < layers && made < missing; ++layer)
        for (int i = 0; i < across && made < missing; ++i)
            for (int k = 0; k < deep && made < missing; ++k, ++made) {
                const engine::GameObject* original = rocks[static_cast<size_t>(made % have)];
                const engine::Vector3 at(lo.x + static_cast<float>(i) * kBlockSpacing,
                                         lo.y + static_cast<float>(layer) * kBlockSpacing,
                                         lo.z + static_cast<float>(k) * kBlockSpacing);
                engine::Instantiate(original, at, original->transform()->rotation(), original->transform()->parent());
            }
    return true;
}

// One level from a fresh start of the game, as the shipped binary plays it with --scene.
int PlayLevel(const std::string& sceneName, int blocks, bool traceAllocations) {
    engine::Random::InitState(kSeed);
    engine::PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
    int code = 0;
    {
        engine::EngineOptions options;
        options.assetRoot = BLOCKYARD_ASSET_DIR;
        engine::Engine game(options);
        std::string err;
        const int index = game.project().BuildIndexOf(sceneName);
        if (index < 0) {
            std::fprintf(stderr, "bench_game_match: no level \"%s\" in the build\n", sceneName.c_str());
            return 2;
        }
        app::Autoplay* started =
            app::StartHeadlessLevel(game, game.project().scenes[static_cast<size_t>(index)].path, err);
        if (!started) {
            std::fprintf(stderr, "the game did not start: %s\n", err.c_str());
            return 1;
        }
        app::Autoplay& autoplay = *started;

        // The app's headless loop, with the blocks topped up between two frames once the level
        // is loaded and before its match starts.
        app::FrameStats stats;
        if (traceAllocations) stats.TraceAllocations();
        bool toppedUp = blocks <= 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (;;) {
            stats.BeginFrame();
            game.Frame(1.0 / 60.0);
            stats.EndFrame(autoplay.playing());
            if (engine::Application::isQuitting) break;
            if (!toppedUp && SceneHolder::Find() && !autoplay.playing()) {
                toppedUp = true;
                if (!TopUpBlocks(blocks)) std::fprintf(stderr, "%s has no blocks to copy\n", sceneName.c_str());
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("match: %s%s\n", sceneName.c_str(),
                    blocks > 0 ? (" topped up to " + std::to_string(blocks) + " blocks").c_str() : "");
        const double playFrames = static_cast<double>(stats.playFrames());
        if (playFrames > 0)
            std::printf("  wall time %.3f s for %.0f s of play; the whole level (start-up, match, outcome) %.3f s\n",
                        stats.playSeconds() * kMatchSeconds * 60.0 / playFrames, kMatchSeconds, wall);
        stats.Print(stdout);
        if (autoplay.failed()) code = 1;
        game.Quit();
    }
    engine::PlayerPrefs::Close();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    int blocks = 0;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scenes.emplace_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--blocks") == 0 && i + 1 < argc) {
            blocks = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--allocation-trace") == 0) {
            trace = true;
        } else {
            std::fprintf(stderr, "usage: bench_game_match [--scene NAME]... [--blocks N] [--allocation-trace]\n");
            return 2;
        }
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::PublisherSdk::Install(std::make_unique<QuietSdk>());
    engine::Audio::Disable(); // as the shipped binary runs headless
    int code = 0;
    if (scenes.empty()) {
        code |= PlayLevel("Arena7", 0, trace);
        code |= PlayLevel("Grinder1", 0, trace);
        code |= PlayLevel("Arena7", 500, trace);
    } else {
        for (const std::string& s : scenes) code |= PlayLevel(s, blocks, trace);
    }
    std::printf("  on the final scene: every level asked for has been played\n");
    engine::Audio::Shutdown();
    return code;
}
