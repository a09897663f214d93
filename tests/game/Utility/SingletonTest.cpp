// Scene singletons and the ordered initialisation of level components.

#include "game/Utility/Singleton.hpp"
#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"
#include "game/Managers/Scene/LevelPrefab.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using ::testing::ElementsAre;

namespace {

// Declared here so that the only instances Find() can meet are those the test adds itself.
class LevelHub : public RunnerBase::Utilities::Singleton<LevelHub> {};

// Object names in the order their OnSceneLoadComplete ran. It is a global shared by all Ordered
// components, so a test clears it before initialising.
std::vector<std::string> g_inits;
class Ordered : public Game::MirvMonoBehaviour {
public:
    void OnSceneLoadComplete() override { g_inits.push_back(name()); }
};

class SingletonTest : public gametest::GameTest {};

TEST_F(SingletonTest, MonoSingletonCreatesOnceAndSearchesAgainAfterQuit) {
    EXPECT_EQ(MainManager::Find(), nullptr); // the finding form never creates
    EXPECT_TRUE(engine::FindObjectsOfType<MainManager>().empty());
    MainManager* created = MainManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name(), "Kestrun::Managers::MainManager (Singleton)");
    EXPECT_EQ(MainManager::Instance(), created);
    EXPECT_EQ(MainManager::Find(), created);
    EXPECT_EQ(engine::FindObjectsOfType<MainManager>().size(), 1u);

    created->OnApplicationQuit(); // the engine's quit notice
    EXPECT_TRUE(MainManager::IsShuttingDown());
    EXPECT_EQ(MainManager::Instance(), created); // found again, not created
    // Finding the old instance again does not take back the quit state.
    EXPECT_TRUE(MainManager::IsShuttingDown());
}

TEST_F(SingletonTest, MonoSingletonFindsTheSceneHub) {
    // The scene must be loaded first: Instance() then finds the hub in it, whose plain name has no
    // "(Singleton)" ending, instead of creating one.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ManagerScene").IsValid());
    MainManager* hub = MainManager::Instance();
    EXPECT_EQ(hub->gameObject()->name(), "MainManager");
    EXPECT_NE(hub->GameManager(), nullptr);
}

TEST_F(SingletonTest, SingletonFindsOnlyAndFindsTheNextLevelsOne) {
    EXPECT_EQ(LevelHub::Find(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<LevelHub>().empty());
    auto* a = engine::GameObject::Create("a")->AddComponent<LevelHub>();
    EXPECT_EQ(LevelHub::Find(), a);
    // Destroyed at once, so the second Find() has to drop the first hub and search again.
    engine::DestroyImmediate(a->gameObject());
    auto* b = engine::GameObject::Create("b")->AddComponent<LevelHub>();
    EXPECT_EQ(LevelHub::Find(), b);
}

TEST_F(SingletonTest, OrderedInitialisationByPriorityInactiveIncluded) {
    g_inits.clear();
    // Created in the order 5, -1, 0, which differs from the priority order, so creation order
    // cannot pass for sorting.
    for (auto [n, p] : {std::pair{"five", 5}, {"minus", -1}, {"zero", 0}}) {
        auto* go = engine::GameObject::Create(n);
        go->AddComponent<Ordered>()->priorityLevel = p;
        if (p == 0)
            go->SetActive(false);
    }
    auto* level = engine::GameObject::Create("Level7");
    // A fourth component between "zero" and "five" by priority. It shows up in SceneMonos and in
    // the log but not in g_inits, which only Ordered writes to.
    level->AddComponent<Scene::LevelPrefab>()->priorityLevel = 3;

    Game::MirvMonoBehaviour::Initialize();
    EXPECT_THAT(g_inits, ElementsAre("minus", "zero", "five"));
    EXPECT_EQ(Game::MirvMonoBehaviour::SceneMonos.size(), 4u);
    // The line for each component needs setLog(true); the level's own line is written either way.
    EXPECT_FALSE(log.Contains("Initializing :... "));
    EXPECT_TRUE(log.Contains("Initalized Level: Level7"));

    Game::MirvMonoBehaviour::setLog(true);
    Game::MirvMonoBehaviour::Initialize();
    // The switch is static, so it is turned off again to keep later tests unaffected.
    Game::MirvMonoBehaviour::setLog(false);
    EXPECT_TRUE(log.Contains("Initializing :... minus (Ordered)-Priority:-1"));
    // One line from each of the two Initialize calls, so a repeated call runs the level again.
    EXPECT_EQ(log.Count("Initalized Level: Level7"), 2u);
}

} // namespace
