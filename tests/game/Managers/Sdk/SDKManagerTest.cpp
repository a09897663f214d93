// The SDK bridge through the running game: the level notices and the numbers they carry, and
// the remote variables' refresh.

#include "game/Managers/Sdk/SDKManager.hpp"
#include "GameTestSupport.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Sdk/RemoteConfigGetter.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

class SDKManagerTest : public gametest::GameTest {
protected:
    // The SDK calls after the start-up handshake.
    std::vector<std::string> Notices() const { return {sdk->calls.begin() + 2, sdk->calls.end()}; }
};

TEST_F(SDKManagerTest, ASuccessAndAFailedRetryCarryTheStoredCount) {
    StartGame();
    ASSERT_THAT(sdk->calls, ElementsAre("AddReadyListener", "Initialize"));
    Hub()->SdkManager()->Initialize(); // a second call registers nothing more

    EventRunner::LevelStart(); // the player's tap on the first level
    EventRunner::LevelSuccess();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 1); // counted after the notice
    EventRunner::LevelFinish();
    Frames(3);
    EventRunner::LevelStart();
    EventRunner::LevelFail();
    EventRunner::LevelRestart();
    Frames(3);
    EventRunner::LevelStart();
    EXPECT_THAT(Notices(), ElementsAre("LevelStarted 0", "LevelCompleted 0", "LevelStarted 1",
                                       "LevelFailed 1", "LevelStarted 1"));
}

// A variable that counts its refreshes.
class CountingVariable : public ScriptableVariable {
public:
    void GetFromRemote() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(SDKManagerTest, RemoteVariablesRefreshAtInitializeAndAtEveryLevelLoad) {
    StartGame();
    auto counting = std::make_shared<CountingVariable>();
    // On an object of the manager scene, which outlives the level.
    auto* go = engine::GameObject::Create("Remote");
    engine::SceneManager::MoveGameObjectToScene(
        go, engine::SceneManager::GetSceneByName("ManagerScene"));
    auto* getter = go->AddComponent<RemoteConfigGetter>();
    getter->variables = {counting, nullptr};
    getter->Initialize();
    EXPECT_EQ(counting->refreshes, 1);
    EventRunner::LevelFinish();
    Frames(3);
    EXPECT_EQ(counting->refreshes, 2);
}

} // namespace
