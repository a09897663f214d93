// Start-up through the real loop: the sweep, the hub, the manager order, the first level.

#include <algorithm>
#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Time.hpp"
#include "game/Managers/Events/BoolArgs.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Game/GameManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

class StartupTest : public gametest::FrameworkTest {};

TEST_F(StartupTest, FromEmptySceneToTheFirstLevel) {
    StartGame();
    EXPECT_THAT(LoadedScenes(), ElementsAre("ManagerScene", "LevelLoaderScene", "Level1"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount, 0);
    // The listener is added before the SDK is started, with no parameters.
    EXPECT_THAT(sdk->calls, ElementsAre("AddReadyListener", "Initialize"));
    EXPECT_EQ(sdk->frameRateAtInitialize, 60);
    EXPECT_EQ(sdk->vSyncAtInitialize, 0);

    MainManager* hub = Hub();
    ASSERT_NE(hub->EventManager(), nullptr);
    EXPECT_TRUE(log.Contains("Create level List"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelList"), R"({"levels":[0,1,2]})");
    // The first LevelLoaded reached the game manager: it copied the level settings.
    EXPECT_EQ(hub->GameManager()->totalLevelCount, 3);
    EXPECT_EQ(hub->GameManager()->tutorialLevelCount, 1);
    EXPECT_EQ(hub->LastLoadedScene(), "scenes/Levels/Level1.json");

    // The managers registered in the start-up order, after the bus's own removal.
    EventManager* bus = hub->EventManager();
    const auto* finish = bus->Chain(EventTypes::LevelFinish).entries();
    ASSERT_NE(finish, nullptr);
    auto at = [&](const Callback& c) {
        return std::find(finish->begin(), finish->end(), c) - finish->begin();
    };
    const auto removal = at(Callback(bus, &EventManager::AutoUnregister));
    const auto pool = at(Callback(hub->PoolingManager(), &PoolingManager::ResetPool));
    const auto load = at(Callback(hub->GameManager(), &GameManager::LoadLevel));
    EXPECT_EQ(removal, 0);
    EXPECT_LT(pool, load) << "the pool calls its copies home before the next level loads";
    EXPECT_EQ(load, static_cast<long>(finish->size()) - 1) << "the game manager reacts last";

    // The SDK's ready notice after the sweep's call changes nothing: nobody registers twice.
    const size_t before = bus->Chain(EventTypes::LevelFinish).size();
    sdk->Ready();
    Frames(2);
    EXPECT_EQ(hub->EventManager(), bus);
    EXPECT_EQ(bus->Chain(EventTypes::LevelFinish).size(), before);
    EXPECT_EQ(engine::FindObjectsOfType<MainManager>().size(), 1u);
}

TEST_F(StartupTest, TheHubWaitsForTheSdkAndTheManagersRunInTheirPlaces) {
    std::vector<std::string> order;
    std::vector<bool> vibrationSeen;
    // Stand-ins for the managers still to come: the menu (step 5) registers the game panel's
    // vibration listener, the settings (step 7) announce the stored setting.
    engine::SceneManager::AddSceneLoaded([&](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() != "ManagerScene")
            return;
        MainManager* hub = MainManager::Instance();
        using Place = MainManager::ManagerPlace;
        hub->SetManagerInitializer(Place::MenuManager, [&order, &vibrationSeen, hub] {
            order.push_back("menu");
            hub->EventManager()->Register(EventTypes::VibrationChange,
                                          Callback(hub, "GamePanel.VibrationChange",
                                                   [&vibrationSeen](EventArgs* a) {
                                                       vibrationSeen.push_back(
                                                           static_cast<BoolArgs*>(a)->value);
                                                   }),
                                          false);
        });
        hub->SetManagerInitializer(Place::SettingsManager, [&order] {
            order.push_back("settings");
            EventRunner::ChangeVibMode(true);
        });
        hub->SetManagerInitializer(Place::AssetManager, [&order] { order.push_back("assets"); });
        hub->SetManagerInitializer(Place::AudioManager, [&order, hub] {
            // The pool has registered its reset by now; the game manager has not.
            order.push_back("audio");
            EXPECT_EQ(hub->EventManager()->Chain(EventTypes::LevelLoaded).size(), 0u);
        });
    });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ManagerScene").IsValid());
    Frames(3);
    EXPECT_EQ(Hub()->EventManager(), nullptr);
    EXPECT_FALSE(IsLoaded("LevelLoaderScene"));

    sdk->Ready();
    ASSERT_NE(Hub()->EventManager(), nullptr);
    EXPECT_THAT(order, ElementsAre("assets", "menu", "settings", "audio"));
    EXPECT_THAT(vibrationSeen, ElementsAre(true));
    Frames(2);
    EXPECT_TRUE(IsLoaded("Level1"));
    EXPECT_EQ(Hub()->GameManager()->totalLevelCount, 3);
}

TEST_F(StartupTest, TheSweepUnloadsStrayScenesAndKeepsTheManagerScene) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
    };
    for (const Case& c :
         {Case{"manager scene missing", {"Level2", "Level3"}},
          Case{"manager scene already loaded", {"Level3", "ManagerScene", "Level2"}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("EmptyScene").IsValid());
        for (const auto& s : c.extra)
            ASSERT_TRUE(
                engine::SceneManager::LoadSceneNow(s, engine::LoadSceneMode::Additive).IsValid());
        Frames(8);
        EXPECT_THAT(LoadedScenes(), ElementsAre("ManagerScene", "LevelLoaderScene", "Level1"));
        EXPECT_TRUE(Hub()->isInitialized());
    }
}

TEST_F(StartupTest, UnloadSceneWaitsOneSecond) {
    StartGame();
    ASSERT_TRUE(
        engine::SceneManager::LoadSceneNow("Level3", engine::LoadSceneMode::Additive).IsValid());
    Hub()->UnloadScene("Level3");
    Seconds(0.9);
    EXPECT_TRUE(IsLoaded("Level3"));
    Seconds(0.2);
    EXPECT_FALSE(IsLoaded("Level3"));
}

} // namespace
