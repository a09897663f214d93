#pragma once
// ComponentTest: one component (or a handful) built from inline JSON and tested alone.
//
// A headless engine over the game's assets (its prefabs and data assets can be referenced) and
// an in-memory store; a stand-in hub (FakeHub) in a scene of its own that owns a bus and the
// default settings and starts nothing (no managers, no level flow); a recording HUD; and every
// event raised on the bus, recorded in order. Build() loads the given objects as a scene of
// their own through the real scene loader, so references and field limits are checked as in a
// level, and wakes them as a level load does.
//
//   class ClockTest : public gametest::ComponentTest {};
//   TEST_F(ClockTest, CountsDown) {
//       Build(R"([{"name": "Match", "components": [
//                   {"type": "SceneHolder", "fields": {"startTime": 3}}]}])");
//       Get<SceneHolder>("Match")->GameStarted();
//       Seconds(1);
//       EXPECT_EQ(hud.clock, "00:02");
//   }

#include "TestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Hub/EditorGameSettings.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Menu/MatchHud.hpp"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Records what the match pushes to the HUD.
class RecordingHud : public Kestrun::Managers::Menu::MatchHud {
public:
    std::string clock;                                                  // the last label
    std::vector<std::vector<Kestrun::Managers::Menu::HoleStanding>> standings; // every push
    void ShowClock(const std::string& text) override { clock = text; }
    void ShowStandings(const std::vector<Kestrun::Managers::Menu::HoleStanding>& ranked) override {
        standings.push_back(ranked);
    }
};

// A hub with a bus and the default settings, and nothing else: MainManager::Find() and
// MainManager::FindBus() reach it as they reach the real one; its managers are all unset.
class FakeHub : public Kestrun::Managers::MainManager {
public:
    RecordingHud* hud = nullptr;
    void Awake() override {
        eventManager = std::make_unique<Kestrun::Managers::Events::EventManager>();
        eventManager->Initialize();
        editorGameSettings = std::make_shared<::EditorGameSettings>();
    }
    Kestrun::Managers::Menu::MatchHud* Hud() const override { return hud; }
};

class ComponentTest : public testing_support::EngineTest {
protected:
    ComponentTest() : EngineTest(BLOCKYARD_ASSET_DIR) {}

    void SetUp() override {
        engine::PlayerPrefs::SetStore(engine::MakeMemoryPrefs());
        EngineTest::SetUp();
        engine::Scene scene = engine::SceneManager::CreateScene("Hub");
        auto* go = engine::GameObject::Create("Hub");
        engine::SceneManager::MoveGameObjectToScene(go, scene);
        hub = go->AddComponent<FakeHub>();
        hub->hud = &hud;
        using namespace Kestrun::Managers::Events;
        for (int k = 0; k < kEventTypesCount; ++k) {
            const auto kind = static_cast<EventTypes>(k);
            Bus().Register(kind,
                           Callback(hub, std::string("recorder.") + engine::EnumName(kind),
                                    [this, kind](EventArgs*) { raised.push_back(kind); }),
                           false);
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // Loads `objects` (the "objects" list of a scene file) as the scene `name` and returns it.
    engine::Scene Build(const std::string& objects, const std::string& name = "Level") {
        m_dir.Write(name + ".json", "{\"objects\": " + objects + "}");
        engine::Scene scene =
            engine::SceneManager::LoadSceneNow(m_dir.File(name + ".json"), engine::LoadSceneMode::Additive);
        EXPECT_TRUE(scene.IsValid()) << "the inline scene did not load";
        return scene;
    }
    // The component T of the active object named (or at the path) `object`.
    template <class T> T* Get(const std::string& object) {
        engine::GameObject* go = engine::Find(object);
        EXPECT_NE(go, nullptr) << "no object \"" << object << "\"";
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "\"" << object << "\" has no such component";
        return c;
    }

    Kestrun::Managers::Events::EventManager& Bus() { return *hub->EventManager(); }
    // How many times `kind` was raised so far.
    size_t Raised(EventTypes kind) const {
        size_t n = 0;
        for (EventTypes k : raised)
            n += k == kind;
        return n;
    }

    FakeHub* hub = nullptr;
    RecordingHud hud;
    std::vector<EventTypes> raised; // every event raised on the bus, in order

private:
    testing_support::TempDir m_dir;
};

} // namespace gametest
