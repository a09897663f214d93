#pragma once
// The game's test fixture: a headless engine over the game's own assets, an in-memory store and
// a recording publisher SDK. StartGame() plays the real start-up from "EmptyScene".

#include "TestSupport.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Managers/Scene/LevelManager.hpp"
#include "game/Managers/Hub/MainManager.hpp"

#include <functional>
#include <string>
#include <vector>

namespace gametest {

// Records what the game asks of the SDK; Ready() delivers the ready notice.
class RecordingSdk : public engine::PublisherSdk {
public:
    std::vector<std::string> calls;
    std::vector<std::function<void()>> listeners;
    int frameRateAtInitialize = -2, vSyncAtInitialize = -2;

    void AddReadyListener(std::function<void()> listener) override {
        calls.push_back("AddReadyListener");
        listeners.push_back(std::move(listener));
    }
    void Initialize(const std::map<std::string, std::string>* params) override {
        calls.push_back(params ? "Initialize(params)" : "Initialize");
        frameRateAtInitialize = engine::Application::targetFrameRate;
        vSyncAtInitialize = engine::QualitySettings::vSyncCount;
    }
    bool isReady() const override { return m_ready; }
    void LevelStarted(int64_t level) override {
        calls.push_back("LevelStarted " + std::to_string(level));
    }
    void LevelCompleted(int64_t level) override {
        calls.push_back("LevelCompleted " + std::to_string(level));
    }
    void LevelFailed(int64_t level) override {
        calls.push_back("LevelFailed " + std::to_string(level));
    }

    void Ready() {
        m_ready = true;
        auto ls = listeners;
        for (auto& l : ls)
            l();
    }

private:
    bool m_ready = false;
};

class GameTest : public testing_support::EngineTest {
protected:
    GameTest() : EngineTest(BLOCKYARD_ASSET_DIR) {}

    void SetUp() override {
        engine::PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
        auto sdk = std::make_unique<RecordingSdk>();
        this->sdk = sdk.get();
        engine::PublisherSdk::Install(std::move(sdk));
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // The build's first scene, then frames until the first level has loaded.
    void StartGame(int frames = 4) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("EmptyScene").IsValid());
        Frames(frames);
    }

    Kestrun::Managers::MainManager* Hub() { return Kestrun::Managers::MainManager::Find(); }
    Kestrun::Managers::Events::EventManager* Bus() { return Hub()->EventManager(); }

    static std::vector<std::string> LoadedScenes() {
        std::vector<std::string> out;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            out.push_back(engine::SceneManager::GetSceneAt(i).name());
        return out;
    }
    static bool IsLoaded(const std::string& name) {
        return engine::SceneManager::GetSceneByName(name).IsValid();
    }

    RecordingSdk* sdk = nullptr;
};

// The level flow over the three plain test levels (scenes/Levels/Level1..3), whatever levels
// the shipped level list holds: the flow's arithmetic and scene checks stay fixed.
class FrameworkTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto levels = engine->assets().Load<Kestrun::Managers::LevelManager>("data/LevelManager.json");
        ASSERT_TRUE(levels);
        levels->scenes.clear();
        for (const char* path :
             {"scenes/Levels/Level1.json", "scenes/Levels/Level2.json", "scenes/Levels/Level3.json"}) {
            Kestrun::Utility::SceneReference ref;
            ref.scenePath = path;
            levels->scenes.push_back(ref);
        }
    }
};

} // namespace gametest
