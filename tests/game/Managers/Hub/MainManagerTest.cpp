// Start-up through the real loop: the sweep, the hub, the manager order, the first level.

#include <algorithm>
#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Time.hpp"
#include "game/Managers/Events/BoolArgs.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Game/GameManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "game/Managers/Sdk/SDKManager.hpp"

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

TEST_F(StartupTest, TheHubWaitsForTheSdkAndInitialisesTheManagersInOrder) {
    // The game panel's vibration icon is cleared before the hub starts: the settings' start-up
    // announcement (step 7) sets it again only if the menu (step 5) registered first.
    engine::SceneManager::AddSceneLoaded([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() != "ManagerScene")
            return;
        if (auto* panel = engine::FindObjectOfType<Menu::GamePanel>(); panel && panel->vibImage)
            panel->vibImage->sprite = nullptr;
    });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ManagerScene").IsValid());
    Frames(3);
    EXPECT_EQ(Hub()->EventManager(), nullptr);
    EXPECT_FALSE(IsLoaded("LevelLoaderScene"));

    sdk->Ready();
    MainManager* hub = Hub();
    EventManager* bus = hub->EventManager();
    ASSERT_NE(bus, nullptr);
    // Each manager's place shows in the order of its registrations on the bus.
    auto at = [&](EventTypes kind, const Callback& c) {
        const auto* chain = bus->Chain(kind).entries();
        if (!chain)
            return -1L;
        auto it = std::find(chain->begin(), chain->end(), c);
        return it == chain->end() ? -1L : static_cast<long>(it - chain->begin());
    };
    Menu::GamePanel* panel = hub->MenuManager()->GamePanel();
    ASSERT_NE(panel, nullptr);
    // Assets (3) before the menu (5): the panel made its counters from the "CurrencyUI" template.
    EXPECT_FALSE(panel->currencyPanels.empty());
    // Currencies (4) before the menu (5): balances change before the counters redraw.
    const long earn = at(EventTypes::CurrencyEarned,
                         Callback(hub->CurrencyManager(), &CurrencyManager::EarnMoney));
    const long counters = at(EventTypes::CurrencyEarned, Callback(panel, &Menu::GamePanel::SpendMoney));
    EXPECT_GE(earn, 0);
    EXPECT_LT(earn, counters);
    // The menu (5) before the settings (7): the announcement reached the panel.
    EXPECT_TRUE(panel->vibImage && panel->vibImage->sprite);
    // The SDK bridge (6) before the game manager (10): the notice carries "Level" before it
    // changes.
    const long notice = at(EventTypes::LevelSuccess,
                           Callback(hub->SdkManager(), &SDKManager::LogLevelCompleteEvent));
    const long advance =
        at(EventTypes::LevelSuccess, Callback(hub->GameManager(), &GameManager::LevelSuccess));
    EXPECT_GE(notice, 0);
    EXPECT_LT(notice, advance);
    // The pool (8) before the game manager (10).
    EXPECT_LT(at(EventTypes::LevelFinish, Callback(hub->PoolingManager(), &PoolingManager::ResetPool)),
              at(EventTypes::LevelFinish, Callback(hub->GameManager(), &GameManager::LoadLevel)));
    Frames(2);
    EXPECT_TRUE(IsLoaded("Level1"));
    EXPECT_EQ(Hub()->GameManager()->totalLevelCount, 3);
}

TEST_F(StartupTest, LevelCodeWithoutAHubGetsNullAndOneError) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Level1").IsValid());
    EXPECT_EQ(MainManager::Find(), nullptr);
    EXPECT_EQ(MainManager::FindBus(), nullptr);
    EXPECT_EQ(log.Count("MainManager: no hub is loaded"), 1u);
    EventRunner::LevelStart(); // a raiser without a hub does nothing
    Frames(2);
    EXPECT_TRUE(engine::FindObjectsOfType<MainManager>().empty()) << "no hub is ever created";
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
