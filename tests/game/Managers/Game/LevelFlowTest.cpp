// Levels through the real loop: scene and template levels, the loader's second, the stored
// count and order, the loop from one level to the next.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Events/IntArgs.hpp"
#include "game/Managers/Events/LevelLoadedArgs.hpp"
#include "game/Managers/Game/GameManager.hpp"
#include "game/Managers/Scene/LevelManager.hpp"
#include "game/Managers/Scene/LevelLoader.hpp"
#include "game/Managers/Scene/LevelPrefab.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

// Runs level changes through the real game loop and checks which scenes are loaded, what is stored
// and how LevelLoaded payloads are handled. A test that needs another set-up changes the shared
// LevelManager asset or adds a scene-loaded callback before StartGame, since the first level is
// already being loaded in that call. After that, events raised through EventRunner move the game
// on, and Frames or Seconds lets the loop carry out the loads before LevelScenes or the hub is
// asked for the outcome.
class LevelFlowTest : public gametest::FrameworkTest {
protected:
    // Hands out a reference to the loaded asset rather than a copy. The tests depend on the game
    // being given this same object: a change made here before StartGame decides which levels it
    // loads.
    LevelManager& Levels() {
        return *engine->assets().Load<LevelManager>("data/LevelManager.json");
    }
    // Ends the current level as the loading panel does, and lets the next one load.
    void NextLevel() {
        EventRunner::LevelFinish();
        Frames(3);
    }
    // Picks the loaded scenes whose name begins with "Level", in load order. The rfind at position
    // 0 matches at the start only, so "ManagerScene" drops out. "LevelLoaderScene" shares the
    // prefix and has to be excluded by name.
    std::vector<std::string> LevelScenes() {
        std::vector<std::string> out;
        for (auto& s : LoadedScenes())
            if (s.rfind("Level", 0) == 0 && s != "LevelLoaderScene")
                out.push_back(s);
        return out;
    }
};

TEST_F(LevelFlowTest, SuccessFinishAndTheNextLevel) {
    StartGame();
    EXPECT_THAT(LevelScenes(), ElementsAre("Level1"));

    // The stored count goes up with the success itself, before LevelFinish asks for the next
    // level, so the load already sees the new position.
    EventRunner::LevelSuccess();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 1);
    NextLevel();
    EXPECT_THAT(LevelScenes(), ElementsAre("Level2")); // the previous level is gone
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level2");

    // A failure and a restart replay the same level.
    EventRunner::LevelFail();
    EventRunner::LevelRestart();
    Frames(3);
    EXPECT_THAT(LevelScenes(), ElementsAre("Level2"));

    EventRunner::LevelSuccess();
    NextLevel();
    EXPECT_THAT(LevelScenes(), ElementsAre("Level3"));
    // The third success completes the first pass: the order drops the tutorial level.
    engine::Random::InitState(7);
    EventRunner::LevelSuccess();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 3);
    const std::string order = engine::PlayerPrefs::GetString("LevelList");
    // Either order is accepted, so the test does not depend on the sequence the generator gives
    // for this seed. Index 0, the single tutorial level, must be missing from both.
    EXPECT_TRUE(order == R"({"levels":[1,2]})" || order == R"({"levels":[2,1]})") << order;
    NextLevel();
    // Position 3 mod 2 of the new order.
    const int expected = order == R"({"levels":[1,2]})" ? 2 : 1;
    // The order holds indices from 0 while scene names count from 1. With [1,2], position 1 holds
    // index 2, which is "Level3"; with [2,1] it holds index 1, which is "Level2".
    EXPECT_THAT(LevelScenes(), ElementsAre("Level" + std::to_string(expected + 1)));
    EXPECT_THAT(LoadedScenes(), ::testing::Contains("ManagerScene"));
}

TEST_F(LevelFlowTest, LoadSceneFinishComesOneSecondAfterTheLoadBegan) {
    std::vector<double> finishedAt;
    double loadBegan = -1;
    // Added before StartGame because the loader scene appears during that call. The listener is
    // registered from inside the callback, as the bus does not exist until the hub has started.
    engine::SceneManager::AddSceneLoaded([&](engine::Scene s, engine::LoadSceneMode) {
        if (s.name() == "LevelLoaderScene") {
            loadBegan = engine::Time::time;
            Hub()->EventManager()->Register(
                EventTypes::LoadSceneFinish,
                Callback(Hub(), "test.finish",
                         [&](EventArgs*) { finishedAt.push_back(engine::Time::time); }),
                true);
        }
    });
    StartGame();
    EXPECT_TRUE(finishedAt.empty());
    Seconds(0.9);
    EXPECT_TRUE(finishedAt.empty());
    EXPECT_TRUE(IsLoaded("LevelLoaderScene"));
    Seconds(0.2);
    ASSERT_EQ(finishedAt.size(), 1u);
    // The loop can only notice the end of the wait on a frame, so one and a half frames at 60 per
    // second, 0.025 s, are allowed either way.
    EXPECT_NEAR(finishedAt[0] - loadBegan, 1.0, 1.5 / 60);
    Frames(1);
    EXPECT_FALSE(IsLoaded("LevelLoaderScene"));
    EXPECT_TRUE(IsLoaded("Level1"));
}

TEST_F(LevelFlowTest, TemplateLevelsAreCopiedIntoTheHolderScene) {
    Levels().levelType = LevelTypes::Prefab;
    StartGame();
    EXPECT_THAT(LevelScenes(), ElementsAre("LevelHolder"));
    // The hub keeps the copy itself, not the template, as the "(Clone)" suffix and the holder
    // scene show.
    engine::GameObject* first = Hub()->LastLoadedScenePrefab();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "LevelTemplate1(Clone)");
    EXPECT_EQ(first->scene()->name, "LevelHolder");
    EXPECT_EQ(Hub()->LastLoadedScene(), "scenes/Levels/LevelHolder.json");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LevelHolder");
    EXPECT_TRUE(log.Contains("Initalized Level: LevelTemplate1(Clone)"));
    // The order is as long as the list of templates, here two, and not the three scene levels.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelList"), R"({"levels":[0,1]})");

    // Taken while the copy is alive, because the raw pointer cannot tell that its object has been
    // destroyed. The Ref turns false once it has.
    engine::Ref<engine::GameObject> firstRef(first);
    EventRunner::LevelSuccess();
    NextLevel();
    EXPECT_FALSE(firstRef);
    EXPECT_THAT(LevelScenes(), ElementsAre("LevelHolder"));
    auto prefabs = engine::FindObjectsOfType<Scene::LevelPrefab>();
    // Exactly one LevelPrefab may remain. A second would mean the previous copy survived the
    // change of level, although the holder scene has the same name both times.
    ASSERT_EQ(prefabs.size(), 1u);
    EXPECT_EQ(prefabs[0]->name(), "LevelTemplate2(Clone)");
    EXPECT_EQ(Hub()->LastLoadedScenePrefab(), prefabs[0]->gameObject());
}

TEST_F(LevelFlowTest, WithoutControlsTheLevelStartsInsideLevelLoaded) {
    engine::SceneManager::AddSceneLoaded([&](engine::Scene s, engine::LoadSceneMode) {
        if (s.name() != "ManagerScene")
            return;
        // The settings are reached through the hub, so the change has to wait for "ManagerScene"
        // and still come before the first LevelLoaded.
        Hub()->EditorGameSettings()->controllerType = ControllerType::None;
    });
    std::vector<std::string> seen;
    engine::SceneManager::AddSceneLoaded([&](engine::Scene s, engine::LoadSceneMode) {
        if (s.name() != "LevelLoaderScene")
            return;
        EventManager* bus = Hub()->EventManager();
        bus->Register(EventTypes::LevelLoaded,
                      Callback(Hub(), "test.loaded", [&](EventArgs*) { seen.push_back("loaded"); }),
                      true);
        bus->Register(EventTypes::LevelStart,
                      Callback(Hub(), "test.start",
                               [&](EventArgs* a) {
                                   seen.push_back("start " +
                                                  std::to_string(static_cast<IntArgs*>(a)->value));
                               }),
                      true);
    });
    StartGame();
    // The game manager is the last permanent LevelLoaded callback; the test's own comes after.
    EXPECT_THAT(seen, ElementsAre("start 0", "loaded"));
    EXPECT_TRUE(Hub()->GameManager()->started);
}

TEST_F(LevelFlowTest, LevelLoadedPayloads) {
    StartGame();
    GameManager* gm = Hub()->GameManager();
    // Gives the initialisation a LevelPrefab to find. Its name in the log proves that this step
    // ran for every payload.
    auto* marker = engine::GameObject::Create("Marker");
    marker->AddComponent<Scene::LevelPrefab>();
    const engine::Scene manager = engine::SceneManager::GetSceneByName("ManagerScene");

    struct Case {
        const char* name;
        bool settings;     // a LevelLoadedArgs, or a payload of another class
        bool keepLighting; // useManagerSceneLightSettings
        const char* activeAfter;
        int totalAfter;
    };
    // The order of the cases matters, as totalLevelCount carries over. The first expects the 3
    // left by the start-up, and the later ones expect the 9 from the payload.
    for (const Case& c :
         {Case{"another payload class: initialise only", false, false, "ManagerScene", 3},
          Case{"manager scene lighting stays", true, true, "ManagerScene", 9},
          Case{"the level scene becomes active", true, false, "Level1", 9}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from the manager scene and an empty log, so neither the active scene
        // nor a log line from the case before can satisfy the checks.
        engine::SceneManager::SetActiveScene(manager);
        log.sink().lines.clear();
        EventArgs plain;
        LevelLoadedArgs loaded(2, 9, false, true, c.keepLighting);
        Bus()->InvokeEvent(EventTypes::LevelLoaded,
                           c.settings ? static_cast<EventArgs*>(&loaded) : &plain);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.activeAfter);
        EXPECT_EQ(gm->totalLevelCount, c.totalAfter);
        EXPECT_TRUE(log.Contains("Initalized Level: Marker"));
    }
}

TEST_F(LevelFlowTest, ALoadThatOutlivesItsLoaderStillCompletes) {
    StartGame();
    auto* loader = engine::GameObject::Create("loader")->AddComponent<Scene::LevelLoader>();
    bool completed = false;
    loader->LoadLevel({"scenes/Levels/Level3.json"}, engine::LoadSceneMode::Additive,
                      [&] { completed = true; });
    // Destroys the loader before any frame has run, while its load is still pending. The
    // completion callback must not depend on the loader object being alive.
    engine::DestroyImmediate(loader->gameObject());
    Frames(2);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(IsLoaded("Level3"));
}

TEST_F(LevelFlowTest, ALevelManagerWithoutLevelsIsReportedAndNothingCrashes) {
    Levels().scenes.clear();
    StartGame(8);
    EXPECT_TRUE(
        log.Contains("data/LevelManager.json: the level manager has no levels of kind \"Scene\""));
    EXPECT_THAT(LevelScenes(), ElementsAre());
    // An empty order must not be stored either, or the next start would find a "LevelList" without
    // entries.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelList"));
}

} // namespace
