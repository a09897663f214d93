// The pool through the running game: hand-out order, growth by name, unknown ids, the reset
// at a level's end with moved and destroyed copies, and the quit guard.

#include "game/Managers/Pool/PoolingManager.hpp"
#include "GameTestSupport.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Find.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Pool/ScriptablePooling.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using Kestrun::Managers::Events::EventRunner;
using Kestrun::Managers::Pool::PoolElement;

namespace {

class PoolingManagerTest : public gametest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartGame();
        pool = Hub()->PoolingManager();
        ASSERT_NE(pool, nullptr);
    }
    size_t Free(PoolID id) { return pool->objectPools[id].size(); }
    size_t CopiesUnderParent() { return pool->poolParent->childCount(); }
    PoolingManager* pool = nullptr;
};

TEST_F(PoolingManagerTest, FifoHandOutAndGrowthByName) {
    ASSERT_EQ(Free(PoolID::Currency), 10u); // the start-up copies
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 10; ++i)
        out.push_back(pool->GetGameObjectById(PoolID::Currency, engine::Vector3(i, 0, 0)));
    EXPECT_EQ(Free(PoolID::Currency), 0u);
    EXPECT_TRUE(out[3]->activeSelf());
    EXPECT_EQ(out[3]->transform()->position(), engine::Vector3(3, 0, 0));

    // Empty queue: one more copy, made by the entry named "Currency", handed out at once.
    engine::GameObject* grown = pool->GetGameObjectById(PoolID::Currency, engine::Vector3(0, 5, 0));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->transform()->parent(), pool->poolParent.get());
    EXPECT_EQ(grown->transform()->position(), engine::Vector3(0, 5, 0));
    EXPECT_EQ(Free(PoolID::Currency), 0u);

    // Copies switched off come back, the longest-waiting one first.
    out[7]->SetActive(false);
    grown->SetActive(false);
    EXPECT_EQ(Free(PoolID::Currency), 2u);
    EXPECT_EQ(pool->GetGameObjectById(PoolID::Currency), out[7]);
    EXPECT_EQ(pool->GetGameObjectById(PoolID::Currency), grown);
}

TEST_F(PoolingManagerTest, AnIdWithoutAnEntryGivesNothing) {
    const auto unknown = static_cast<PoolID>(42);
    const size_t before = CopiesUnderParent();
    EXPECT_EQ(pool->GetGameObjectById(unknown), nullptr);
    EXPECT_EQ(pool->GetGameObjectById(unknown), nullptr);
    EXPECT_EQ(pool->objectPools.count(unknown), 1u);
    EXPECT_EQ(CopiesUnderParent(), before);
}

TEST_F(PoolingManagerTest, TheLevelEndCallsEveryCopyHome) {
    auto* holder = engine::GameObject::Create("Holder");
    engine::SceneManager::MoveGameObjectToScene(holder,
                                                engine::SceneManager::GetSceneByName("Level1"));
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 10; ++i)
        out.push_back(pool->GetGameObjectById(PoolID::Currency));
    ASSERT_EQ(Free(PoolID::Currency), 0u);

    // Moved twice and switched off: free again at once, still under its new parent.
    engine::GameObject* moved = out[0];
    moved->transform()->SetParent(holder->transform());
    moved->transform()->SetParent(pool->poolParent.get());
    moved->transform()->SetParent(holder->transform());
    EXPECT_EQ(pool->parentsChangedPoolObjects.size(), 2u);
    moved->SetActive(false);
    EXPECT_EQ(Free(PoolID::Currency), 1u);
    EXPECT_EQ(pool->GetGameObjectById(PoolID::Currency, engine::Vector3(1, 2, 3)), moved);
    EXPECT_EQ(moved->transform()->parent(), holder->transform());
    EXPECT_EQ(moved->transform()->position(), engine::Vector3(1, 2, 3));

    // One destroyed with the level object it was moved under: the reset steps over it.
    auto* doomed = engine::GameObject::Create("Doomed");
    out[1]->transform()->SetParent(doomed->transform());
    engine::DestroyImmediate(doomed);

    engine::GameObject* stillOut = pool->GetGameObjectById(PoolID::LightOrangeMid);
    engine::Ref<engine::GameObject> holderRef(holder), movedRef(moved);

    EventRunner::LevelFinish();
    EXPECT_TRUE(pool->parentsChangedPoolObjects.empty());
    EXPECT_EQ(moved->transform()->parent(), pool->poolParent.get());
    EXPECT_FALSE(moved->activeSelf());
    EXPECT_FALSE(stillOut->activeSelf());
    EXPECT_EQ(Free(PoolID::Currency), 9u); // every copy but the destroyed one, each once
    EXPECT_EQ(Free(PoolID::LightOrangeMid), 20u);
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(pool->GetGameObjectById(PoolID::Currency), nullptr);

    // The reset ran before the game manager's reload, which brings the level in again
    // ("Level" is unchanged).
    Frames(3);
    EXPECT_TRUE(IsLoaded("Level1"));
    EXPECT_FALSE(holderRef); // went with the old level; the copies it held had come home
    EXPECT_TRUE(movedRef);
}

TEST_F(PoolingManagerTest, EffectsWithoutReturnAndTheQuitGuard) {
    auto* anchor = engine::GameObject::Create("Anchor");
    anchor->transform()->SetPosition({4, 0, 0});
    engine::GameObject* splash =
        pool->GetParticleById(PoolID::WaterSplash, *anchor->transform(), engine::Vector3(2.f));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(splash->transform()->localScale(), engine::Vector3(2.f));
    // The splash pool returns on disable: the reset switches the copy off and queues it.
    const size_t free = Free(PoolID::WaterSplash);
    EventRunner::LevelRestart();
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(Free(PoolID::WaterSplash), free + 1);

    // A copy without return-on-disable is switched off by the reset but not queued again.
    splash = pool->GetGameObjectById(PoolID::WaterSplash);
    splash->GetComponent<PoolElement>()->goBackOnDisable = false;
    EventRunner::LevelRestart();
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(Free(PoolID::WaterSplash), free);

    // While the application quits, copies switched off by the shutdown stay out of the queues.
    engine::GameObject* coin = pool->GetGameObjectById(PoolID::Currency);
    const size_t coins = Free(PoolID::Currency);
    coin->GetComponent<PoolElement>()->OnApplicationQuit();
    coin->SetActive(false);
    EXPECT_EQ(Free(PoolID::Currency), coins);
}

// The pooling data's entries serve the pool they name, whatever their place in the file.
class PoolDataTest : public gametest::FrameworkTest {};

TEST_F(PoolDataTest, SwappedEntriesStillFillThePoolsTheyName) {
    auto data = engine->assets().Load<Pool::ScriptablePooling>("data/PoolingData.json");
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->poolObjects.size(), 2u);
    std::swap(data->poolObjects[0], data->poolObjects[1]); // LightOrangeMid first, Currency second
    ASSERT_EQ(data->poolObjects[0].poolName, "LightOrangeMid");
    data->poolObjects[0].objectCount = 3;
    data->poolObjects[1].objectCount = 4;
    StartGame();
    PoolingManager* pool = Hub()->PoolingManager();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->objectPools[PoolID::Currency].size(), 4u);
    EXPECT_EQ(pool->objectPools[PoolID::LightOrangeMid].size(), 3u);
    // A coin is a copy of the coin prefab, not of the block listed first.
    engine::GameObject* coin = pool->GetGameObjectById(PoolID::Currency);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<PoolElement>()->PoolId(), PoolID::Currency);
    EXPECT_EQ(coin->name().rfind(data->poolObjects[1].objectPrefab->name(), 0), 0u) << coin->name();
}

TEST_F(PoolDataTest, AnUnknownOrRepeatedPoolNameIsReportedAtLoad) {
    testing_support::TempDir dir;
    dir.Write("Pools.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": [
        {"poolName": "Currency", "objectCount": 1},
        {"poolName": "Curency", "objectCount": 2},
        {"poolName": "Currency", "objectCount": 3}]}})");
    auto data = engine->assets().Load<Pool::ScriptablePooling>(dir.File("Pools.json"));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(log.Contains("Pools.json: poolObjects[1]: poolName \"Curency\" is no pool (PoolID)"));
    EXPECT_TRUE(log.Contains(
        "Pools.json: poolObjects[2]: pool \"Currency\" is served by poolObjects[0] already"));
    ASSERT_NE(data->EntryFor(PoolID::Currency), nullptr);
    EXPECT_EQ(data->EntryFor(PoolID::Currency)->objectCount, 1);
    EXPECT_EQ(data->EntryFor(PoolID::Blue), nullptr);
}

} // namespace
