// Holes in the running game: a block that falls in is counted, retired and back in its pool;
// hole data errors. Labels, level-ups and the `destroy` variant are tested on holes alone
// (HoleLevelTest.cpp).

#include "ArenaTestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/graphics/Camera.hpp"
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
    ASSERT_TRUE(Until([&] { return hole->total() > 0; }));
    const float countedAt = engine::Time::time;
    EXPECT_EQ(hole->total(), 1);
    EXPECT_EQ(hole->blocksThisLevel(), 1);
    EXPECT_EQ(Label(hole->scaleText), "2 left");
    EXPECT_EQ(Label(hole->DropTXT2), "lv.1");

    // It lies in the pit, inside the trigger, and is not counted again.
    Seconds(1.8);
    EXPECT_TRUE(block->activeSelf());
    EXPECT_EQ(hole->total(), 1);
    ASSERT_TRUE(Until([&] { return !block->activeSelf(); }, 0.5));
    EXPECT_NEAR(engine::Time::time - countedAt, 2.0, 1.5 / 60);
    EXPECT_TRUE(IsFree(PoolID::LightOrangeMid, block));
    EXPECT_EQ(hole->total(), 1);
    EXPECT_TRUE(upgrades.empty());
}

// The hole's two texts are one label: the level line above the count line, never overlapping,
// whatever the hole writes at levels 1 to 10 (one block short of a level-up, and just after).
TEST_F(HoleTest, TheLevelLineStaysAboveTheCountLineAtEveryLevel) {
    BallDetector* hole = Hole("HoleOrange");
    ASSERT_TRUE(hole && hole->scaleText && hole->DropTXT2 && hole->holeData);
    hole->holeData->requiredAmount = std::vector<int>(10, 2);
    engine::Transform* label = hole->DropTXT2->transform()->parent();
    ASSERT_NE(label, nullptr);
    // A text's lines as a box in the label's own space.
    auto box = [&](const engine::Text& t) {
        const engine::Rect r = t.textRect();
        const engine::Vector3 a = label->InverseTransformPoint(t.transform()->TransformPoint(engine::Vector3(r.x, r.y, 0)));
        const engine::Vector3 b = label->InverseTransformPoint(
            t.transform()->TransformPoint(engine::Vector3(r.x + r.width, r.y + r.height, 0)));
        return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    };
    std::vector<std::string> seen;
    for (int block = 1; block <= 20; ++block) {
        Drop(hole, 0.3f * static_cast<float>(block % 3 - 1));
        ASSERT_TRUE(Until([&] { return hole->total() == block; })) << "block " << block;
        const engine::Rect level = box(*hole->DropTXT2), count = box(*hole->scaleText);
        seen.push_back(hole->DropTXT2->text() + " / " + hole->scaleText->text());
        EXPECT_GE(level.y, count.y + count.height) << seen.back();
        EXPECT_GT(level.height, 0.f) << seen.back();
        if (!hole->scaleText->text().empty()) {
            EXPECT_GT(count.height, 0.f) << seen.back();
        }
    }
    EXPECT_EQ(seen[1], "lv.2 / 2\nBlocks left to level2");
    EXPECT_EQ(seen[18], "lv.10 / 1 left");
    EXPECT_EQ(hole->level(), 10);
    // The label turns with the camera, so its lines are never squeezed together by the view.
    if (engine::Camera* cam = engine::Camera::main()) {
        EXPECT_NEAR(glm::dot(label->forward(), cam->transform()->forward()), 1.f, 1e-3f);
    }
}

TEST_F(HoleTest, HoleDataWithoutLevelsIsReportedWithItsFile) {
    auto data = engine->assets().Load<HoleScriptable>("../tests/data/arena/HoleEmpty.json");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(
        log.Contains("HoleEmpty.json: field \"requiredAmount\": expected at least one level"));
}

} // namespace
} // namespace arenatest
