// Steady play allocates nothing: the app's own headless frame (input, the autoplay bot, the
// game, the render pass with the null renderer, as `blockyard --headless --autoplay` runs it)
// makes no counted heap allocation in a stretch of play of each level kind, once the level's
// first second is over. A failure prints the call stacks of the allocations.

#include "AllocationTrace.hpp"
#include "Autoplay.hpp"
#include "FrameStats.hpp"
#include "HeadlessLevel.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/AllocationCounter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr uint64_t kSeed = 5;
constexpr int kPlayFrames = 60 * 60; // a minute of play: spawns, checks, level-ups, purchases

class QuietSdk : public engine::DeferredReadySdk {
public:
    void LevelStarted(int64_t) override {}
    void LevelCompleted(int64_t) override {}
    void LevelFailed(int64_t) override {}
};

struct Played {
    uint64_t steadyFrames = 0;
    uint64_t allocations = 0;
    std::string trace; // the allocation trace's report
};

// Starts the game as the shipped binary does with --scene, and runs its headless frame (the
// app's loop body) until kPlayFrames of play have passed or the level is decided.
Played Play(const std::string& scene) {
    Played out;
    engine::Random::InitState(kSeed);
    engine::PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
    {
        engine::EngineOptions options;
        options.assetRoot = BLOCKYARD_ASSET_DIR;
        engine::Engine game(options);
        std::string err;
        app::Autoplay* autoplay = app::StartHeadlessLevel(game, "scenes/" + scene + ".json", err);
        EXPECT_NE(autoplay, nullptr) << err;
        if (!autoplay) return out;

        app::FrameStats stats;
        stats.TraceAllocations();
        while (stats.playFrames() < static_cast<uint64_t>(kPlayFrames) && !engine::Application::isQuitting) {
            stats.BeginFrame();
            game.Frame(1.0 / 60.0);
            stats.EndFrame(autoplay->playing());
        }
        out.steadyFrames = stats.steadyFrames();
        out.allocations = stats.steadyAllocations();
        if (out.allocations > 0) {
            char* text = nullptr;
            size_t size = 0;
            if (std::FILE* f = open_memstream(&text, &size)) {
                stats.Print(f);
                std::fclose(f);
                out.trace.assign(text, size);
                std::free(text);
            }
        }
        game.Quit();
    }
    engine::PlayerPrefs::Close();
    return out;
}

class FrameAllocationTest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        engine::Log::SetLevel(engine::LogLevel::Warning);
        engine::PublisherSdk::Install(std::make_unique<QuietSdk>());
        engine::Audio::Init(true);
    }
    static void TearDownTestSuite() { engine::Audio::Shutdown(); }
};

TEST_P(FrameAllocationTest, SteadyPlayAllocatesNothing) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    const Played p = Play(GetParam());
    EXPECT_GT(p.steadyFrames, static_cast<uint64_t>(kPlayFrames / 2)) << "the level was hardly played";
    EXPECT_EQ(p.allocations, 0u) << p.trace;
}

// An arena (the largest), a grinder level with its upgrade stations, and a level with glass.
INSTANTIATE_TEST_SUITE_P(LevelKinds, FrameAllocationTest, testing::Values("Arena7", "Grinder1", "Glasshouse"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
