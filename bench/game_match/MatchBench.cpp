// The 120 s headless match of the first arena with its three rivals, through the real loop at
// 60 frames a second: wall time, heap allocations per frame, and the cost of a frame against
// the physics step inside it (timed by two systems around the step). For reference it also
// times the engine's step and Bullet's bare stepSimulation on the scene as the match left it.
// The player stands still; the rivals play.
//
//   bench_game_match [--no-rivals]   (without rivals: the same match with them switched off)

#include "engine/core/Engine.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Arena/Characters/Rivals/AiMovement.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tests/support/AllocationCounter.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class QuietSdk : public engine::DeferredReadySdk {
public:
    void LevelStarted(int64_t) override {}
    void LevelCompleted(int64_t) override {}
    void LevelFailed(int64_t) override {}
};

// Brackets the physics step inside the frame: one runs before every other system's fixed step,
// the other after, so their difference is the engine's step with its contact calls.
struct StepClock {
    Clock::time_point began;
    double total = 0; // seconds
};
StepClock g_step;
class StepBegin final : public engine::EngineSystem {
public:
    int Order() const override { return -1000; }
    void FixedStep(float) override { g_step.began = Clock::now(); }
};
class StepEnd final : public engine::EngineSystem {
public:
    int Order() const override { return 1000; }
    void FixedStep(float) override {
        g_step.total += std::chrono::duration<double>(Clock::now() - g_step.began).count();
    }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv) {
    const bool rivals = !(argc > 1 && std::strcmp(argv[1], "--no-rivals") == 0);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::Random::InitState(11);
    engine::PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
    engine::PublisherSdk::Install(std::make_unique<QuietSdk>());
    int code = 0;
    {
        engine::EngineOptions options;
        options.assetRoot = BLOCKYARD_ASSET_DIR;
        engine::Engine game(options);
        game.System<StepBegin>();
        game.System<StepEnd>();
        engine::SceneManager::LoadSceneNow("EmptyScene");
        for (int i = 0; i < 600 && !SceneHolder::Find(); ++i) game.Frame();
        game.Seconds(1.5); // the loader scene finishes and leaves
        if (!SceneHolder::Find()) {
            std::fprintf(stderr, "the first level did not load\n");
            code = 1;
        } else {
            int rivalCount = 0;
            for (AiMovement* rival : engine::FindObjectsOfType<AiMovement>()) {
                ++rivalCount;
                if (!rivals) rival->gameObject()->SetActive(false);
            }
            Kestrun::Managers::Events::EventRunner::LevelStart();
            game.Frames(60);

            g_step.total = 0;
            const uint64_t allocBefore = g_allocations.load();
            const auto t0 = Clock::now();
            int frames = 0;
            for (; frames < 120 * 60; ++frames) game.Frame();
            const auto t1 = Clock::now();
            const uint64_t allocs = g_allocations.load() - allocBefore;
            const double stepInMatchMs = g_step.total * 1000.0 / frames;

            // The bare step of the world as the match left it.
            auto& world = engine::PhysicsWorld::Get();
            constexpr int kSteps = 600;
            const float dt = engine::Time::fixedDeltaTime;
            const auto s0 = Clock::now();
            for (int i = 0; i < kSteps; ++i) world.FixedStep(dt);
            const auto s1 = Clock::now();
            for (int i = 0; i < kSteps; ++i) world.bullet().stepSimulation(dt, 1, dt);
            const auto s2 = Clock::now();

            const double frameMs = Seconds(t0, t1) * 1000.0 / frames;
            const double stepsPerFrame = (1.0 / 60.0) / dt;
            const double engineStepMs = Seconds(s0, s1) * 1000.0 / kSteps;
            const double bulletStepMs = Seconds(s1, s2) * 1000.0 / kSteps;
            const auto& holes = SceneHolder::Find()->HoleScales;
            std::printf("match: %s (%d rivals), %d frames, decided %s\n", rivals ? "with rivals" : "rivals off",
                        rivals ? rivalCount : 0, frames, SceneHolder::Find()->decided() ? "yes" : "no");
            std::printf("  totals:");
            for (const auto& hole : holes)
                if (hole) std::printf(" %d", hole->totalCounter);
            std::printf("\n  wall time %.3f s for 120 s of play (%.1fx real time)\n", Seconds(t0, t1),
                        120.0 / Seconds(t0, t1));
            std::printf("  frame %.3f ms; allocations %.1f per frame\n", frameMs,
                        static_cast<double>(allocs) / frames);
            std::printf("  physics in the match: %.3f ms a frame (engine step with its contact calls)\n",
                        stepInMatchMs);
            std::printf("  frame / physics of the frame: %.2f\n", frameMs / stepInMatchMs);
            std::printf("  on the final scene: engine step %.3f ms, bare Bullet step %.3f ms (%.2f steps a frame)\n",
                        engineStepMs, bulletStepMs, stepsPerFrame);
        }
        game.Quit();
    }
    engine::PlayerPrefs::Close();
    return code;
}
