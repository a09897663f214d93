// Blocks and their spawn points through the real loop: the timed spawner and its 0.35 sphere
// test, the respawn point a block leaves (replace, grow from nothing, stop at the outcome), the
// colour blend, and a block's second life out of its pool.

#include "ArenaTestSupport.hpp"
#include "engine/core/Registry.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <gmock/gmock.h>

#include <algorithm>

using Kestrun::Managers::Events::EventRunner;

namespace arenatest {
namespace {

class SpawnTest : public ArenaTest {
protected:
    // Active blocks whose centre lies within `radius` (horizontally) of `at`.
    static std::vector<engine::GameObject*> BlocksNear(const engine::Vector3& at,
                                                       float radius = 0.3f) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : engine::FindGameObjectsWithTag("Rock")) {
            engine::Vector3 d = go->transform()->position() - at;
            d.y = 0;
            if (glm::length(d) < radius)
                out.push_back(go);
        }
        return out;
    }
    // A component by its registered type name (the physics and graphics headers cannot be
    // included together).
    static engine::Component* Component(engine::GameObject* go, const std::string& type) {
        for (auto& c : go->components())
            if (c->typeInfo() && c->typeInfo()->name == type)
                return c.get();
        return nullptr;
    }
    static void MoveAway(engine::GameObject* block, float x) {
        block->transform()->SetPosition(engine::Vector3(x, 0.25f, 9.f));
        block->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vector3(0.f));
    }
};

TEST_F(SpawnTest, TheSpawnerRefillsEvery25SecondsOnlyWhenItsSpotIsFree) {
    engine::GameObject* root = engine::Find("ArenaTest/BallSpawner");
    const engine::Vector3 spot = root->transform()->position();
    EXPECT_FALSE(
        Component(root->transform()->Find("SpawnPoint")->gameObject(), "MeshRenderer")->enabled());
    Seconds(1.0);
    auto first = BlocksNear(spot);
    ASSERT_EQ(first.size(), 1u); // fallen from the spawn point onto the spot
    EXPECT_EQ(first[0]->transform()->parent(), nullptr);

    // Occupied at 25 s: nothing new.
    Seconds(25.0);
    EXPECT_EQ(BlocksNear(spot).size(), 1u);
    // Taken away: the check at 50 s puts a new one.
    MoveAway(first[0], 5.f);
    Seconds(23.0);
    EXPECT_TRUE(BlocksNear(spot).empty());
    Seconds(2.0);
    auto second = BlocksNear(spot);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
}

TEST_F(SpawnTest, TheRespawnPointReplacesItsBlockThenGrowsOneWhereItWasTaken) {
    engine::GameObject* original = engine::Find("ArenaTest/RespawnBlock");
    EXPECT_EQ(original, nullptr); // switched off by the point's first check (Find sees active only)
    const engine::Vector3 spot(-10.f, 0.25f, 6.f);
    auto placed = BlocksNear(spot);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->GetComponent<Kestrun::Managers::Pool::PoolElement>()->poolId,
              PoolID::LightPurpleMid);
    EXPECT_EQ(placed[0]->transform()->localScale(),
              engine::Vector3(0.5f)); // a replacement does not grow

    MoveAway(placed[0], -5.f);
    Seconds(19.5);
    EXPECT_TRUE(BlocksNear(spot).empty());
    Seconds(0.6); // the check at 20 s
    auto grown = BlocksNear(spot);
    ASSERT_EQ(grown.size(), 1u);
    const float early = grown[0]->transform()->localScale().x;
    EXPECT_LT(early, 0.5f);
    Seconds(0.6);
    EXPECT_NEAR(grown[0]->transform()->localScale().x, 0.5f, 1e-4);

    // Once the level is decided no point puts another block.
    EventRunner::LevelFail();
    MoveAway(grown[0], -6.f);
    Seconds(41.0);
    EXPECT_TRUE(BlocksNear(spot).empty());
}

TEST_F(SpawnTest, ColourBlendAndASecondLifeFromThePool) {
    auto* pool = Pool();
    engine::GameObject* go =
        pool->GetGameObjectById(PoolID::LightGreenMid, engine::Vector3(0, 0.25f, 10));
    Frames(1);
    auto* block = go->GetComponent<CollectableController>();
    engine::Material* mat = block->material(); // the renderer's own instance
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetFloat("_ColorChange"), 0.f);

    block->ChangeColor(ColorType::Purple);
    EXPECT_EQ(mat->GetColor("_SecondColor"), block->purple);
    Seconds(0.35);
    EXPECT_GT(mat->GetFloat("_ColorChange"), 0.f);
    EXPECT_LT(mat->GetFloat("_ColorChange"), 1.f);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(mat->GetFloat("_ColorChange"), 1.f);
    block->ChangeColor(ColorType::Blue); // already blended: the colour swaps at once
    EXPECT_EQ(mat->GetColor("_SecondColor"), block->blue);
    EXPECT_FLOAT_EQ(mat->GetFloat("_ColorChange"), 1.f);

    // Retired by a hole, then switched off early by the level's end: its pending retirement
    // must not reach its next life.
    ASSERT_TRUE(holder != nullptr);
    const size_t listed = std::count(holder->Collectables().begin(), holder->Collectables().end(),
                                     engine::Ref<engine::GameObject>(go));
    EXPECT_EQ(listed, 1u);
    block->SetDisable();
    go->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vector3(3, 0, 0));
    go->SetActive(false);
    EXPECT_EQ(mat->GetFloat("_ColorChange"), 0.f);
    EXPECT_EQ(std::count(holder->Collectables().begin(), holder->Collectables().end(),
                         engine::Ref<engine::GameObject>(go)),
              0);

    std::vector<engine::GameObject*> out;
    engine::GameObject* again = nullptr;
    while (!again) {
        engine::GameObject* g =
            pool->GetGameObjectById(PoolID::LightGreenMid, engine::Vector3(0, 0.25f, 10));
        if (g == go)
            again = g;
        else
            out.push_back(g);
        ASSERT_LT(out.size(), 100u);
    }
    EXPECT_EQ(again->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3(0.f));
    EXPECT_EQ(mat->GetFloat("_ColorChange"), 0.f);
    Seconds(2.5);
    EXPECT_TRUE(again->activeSelf());
    // Not a rival target again: only the match start lists blocks that come back.
    EXPECT_EQ(std::count(holder->Collectables().begin(), holder->Collectables().end(),
                         engine::Ref<engine::GameObject>(go)),
              0);
}

} // namespace
} // namespace arenatest
