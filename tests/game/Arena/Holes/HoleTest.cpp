// Holes in the running game: a block that falls in is counted, retired and back in its pool;
// hole data errors. Labels, level-ups and the `destroy` variant are tested on holes alone
// (HoleLevelTest.cpp).

#include "ArenaTestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"
#include "game/Arena/Holes/HoleScriptable.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace arenatest {
namespace {

class HoleTest : public ArenaTest {
protected:
    static std::string Label(const engine::Ref<engine::Text>& t) { return t ? t->text() : "?"; }
    static float Size(BallDetector* hole) { return hole->_animator->GetFloat("Size"); }
};

TEST_F(HoleTest, ABlockIsCountedOnceRetiredTwoSecondsLaterAndBackInItsPool) {
    BallDetector* hole = Hole("HoleOrange");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(Label(hole->scaleText), "3 left");
    EXPECT_EQ(Label(hole->DropTXT2), "1lvl");

    // Something that is not a block falls in first: nothing changes.
    auto* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition(hole->transform()->position() + engine::Vector3(0, 1, 0));
    crate->transform()->SetLocalScale(engine::Vector3(0.4f));
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>();

    engine::GameObject* block = Drop(hole, 0.6f);
    ASSERT_TRUE(Until([&] { return hole->totalCounter > 0; }));
    const float countedAt = engine::Time::time;
    EXPECT_EQ(hole->totalCounter, 1);
    EXPECT_EQ(hole->cubecounter, 1);
    EXPECT_EQ(Label(hole->scaleText), "2 left");
    EXPECT_EQ(Label(hole->DropTXT2), "lv.1");

    // It lies in the pit, inside the trigger, and is not counted again.
    Seconds(1.8);
    EXPECT_TRUE(block->activeSelf());
    EXPECT_EQ(hole->totalCounter, 1);
    ASSERT_TRUE(Until([&] { return !block->activeSelf(); }, 0.5));
    EXPECT_NEAR(engine::Time::time - countedAt, 2.0, 1.5 / 60);
    EXPECT_TRUE(IsFree(PoolID::LightOrangeMid, block));
    EXPECT_EQ(hole->totalCounter, 1);
    EXPECT_TRUE(upgrades.empty());
}

TEST_F(HoleTest, HoleDataWithoutLevelsIsReportedWithItsFile) {
    auto data = engine->assets().Load<HoleScriptable>("../tests/data/arena/HoleEmpty.json");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(
        log.Contains("HoleEmpty.json: field \"requiredAmount\": expected at least one level"));
}

} // namespace
} // namespace arenatest
