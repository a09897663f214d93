// Holes alone (two holes from inline JSON, blocks copied from their prefab, a stand-in hub):
// labels and level-ups, the growth, the `destroy` variant, and counting past the last level.

#include "ComponentTestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "Arena/Holes/HoleStanding.hpp"
#include "game/Managers/Events/UnitArgs.hpp"

#include <gmock/gmock.h>

using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::UnitArgs;
using ::testing::ElementsAre;

namespace {

// Both holes read the same data: 3 blocks for the first level, 5 for the second. They stand 18
// apart along x, so a block dropped over one cannot fall into the other.
const char* kHoles = R"([
  {"prefab": "prefabs/Arena/Hole.json", "name": "HoleOrange", "transform": {"position": [-9, 0, -3]},
   "overrides": [{"component": "BallDetector",
                  "fields": {"_colorType": "Orange", "holeData": "../tests/data/arena/Hole35.json"}}]},
  {"prefab": "prefabs/Arena/Hole.json", "name": "HoleBlue", "transform": {"position": [9, 0, -3]},
   "overrides": [{"component": "BallDetector",
                  "fields": {"_colorType": "Blue", "destroy": true, "holeData": "../tests/data/arena/Hole35.json"}}]}
])";

// Tests let blocks go with Drop, step frames with Until until total() has moved, then read the
// labels, the animator's "Size" and `upgrades`.
class HoleLevelTest : public gametest::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Build(kHoles);
        // Keeps the colour of each raised UpgradeScale in order, so ElementsAre checks the number
        // of events too. The cast is unchecked and relies on this event carrying UnitArgs.
        Bus().Register(EventTypes::UpgradeScale,
                       Callback(hub, "holes.scale",
                                [this](EventArgs* a) { upgrades.push_back(static_cast<UnitArgs*>(a)->value); }),
                       false);
        Frames(1);
    }
    BallDetector* Hole(const std::string& name) { return Get<BallDetector>(name); }
    // An unset text gives "?", so it cannot pass for the empty label some tests expect.
    static std::string Label(const engine::Ref<engine::Text>& t) { return t ? t->text() : "?"; }
    static float Size(BallDetector* hole) { return hole->_animator->GetFloat("Size"); }
    // A block copied from its prefab, let go 1 unit above the hole (dx apart from its centre).
    engine::GameObject* Drop(BallDetector* hole, float dx = 0.f, const std::string& kind = "LightOrangeMid") {
        engine::GameObject* prefab = engine->assets().LoadPrefab("prefabs/Arena/Blocks/" + kind + ".json");
        // EXPECT, not ASSERT: a fatal assertion needs a function returning void.
        EXPECT_NE(prefab, nullptr);
        const engine::Vector3 at = hole->transform()->position() + engine::Vector3(dx, 1.f, 0.f);
        return engine::Instantiate(prefab, at, engine::Quaternion(1, 0, 0, 0));
    }
    // Tests the condition before each frame and once more at the end: 3.0 seconds are at most 180
    // frames, and a change in the last one still counts. `done` runs again after success, so it
    // must have no side effects.
    template <class F> bool Until(F done, double seconds = 3.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frames(1);
        return done();
    }
    std::vector<ColorType> upgrades;
};

TEST_F(HoleLevelTest, LevelUpAtTheRequiredAmountGrowsRaisesAndRetiresTheBlockAtOnce) {
    BallDetector* hole = Hole("HoleOrange");
    Seconds(2.5); // the set-up growth: "Size" 0 -> 13
    // The growth has to be settled here, as the later check adds to it: 13 + 20 = 33.
    EXPECT_NEAR(Size(hole), 13.f, 1e-3);

    Drop(hole, -0.6f);
    ASSERT_TRUE(Until([&] { return hole->total() == 1; }));
    Drop(hole, 0.f);
    ASSERT_TRUE(Until([&] { return hole->total() == 2; }));
    EXPECT_EQ(Label(hole->scaleText), "1 left");
    engine::GameObject* third = Drop(hole, 0.6f);
    ASSERT_TRUE(Until([&] { return hole->total() == 3; }));

    // level() is an index from 0, while the label counts from 1: index 1 reads "lv.2".
    EXPECT_EQ(hole->level(), 1);
    EXPECT_EQ(hole->blocksThisLevel(), 0);
    EXPECT_EQ(Label(hole->scaleText), "5\nBlocks left to level2");
    EXPECT_EQ(Label(hole->DropTXT2), "lv.2");
    EXPECT_THAT(upgrades, ElementsAre(ColorType::Orange));
    EXPECT_TRUE(hole->glowFX->isPlaying());
    // Its collider goes off with the level-up itself; the block stays active until it is retired.
    EXPECT_FALSE(third->GetComponent<engine::Collider>()->enabled());

    // Long enough for both the growth and the retiring, which comes about 2 s after the count.
    Seconds(2.4);
    EXPECT_NEAR(Size(hole), 33.f, 1e-3); // +20, out-bounce settled
    EXPECT_FALSE(third->activeSelf());
    EXPECT_TRUE(third->GetComponent<engine::Collider>()->enabled()); // ready for its next use

    // The next block counts toward level 2.
    Drop(hole);
    ASSERT_TRUE(Until([&] { return hole->total() == 4; }));
    EXPECT_EQ(Label(hole->scaleText), "4 left");
    EXPECT_EQ(Label(hole->DropTXT2), "lv.2");
}

TEST_F(HoleLevelTest, ADestroyHoleCountsTheLevelUpBlockTwiceAndWritesNoLabel) {
    BallDetector* hole = Hole("HoleBlue");
    EXPECT_EQ(Label(hole->scaleText), "");
    // The third block takes the total from 2 to 4: it completes level one and then counts again as
    // the first block of the next.
    const int totals[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        Drop(hole, 0.6f * (i - 1), "Blue");
        ASSERT_TRUE(Until([&] { return hole->total() == totals[i]; })) << "block " << i + 1;
    }
    EXPECT_EQ(hole->level(), 1);
    EXPECT_EQ(hole->total(), 4);
    EXPECT_EQ(hole->blocksThisLevel(), 1);
    EXPECT_EQ(Label(hole->scaleText), "");
    EXPECT_EQ(Label(hole->DropTXT2), "");
    EXPECT_THAT(upgrades, ElementsAre(ColorType::Blue));
}

TEST_F(HoleLevelTest, PastTheLastLevelBlocksAreStillCountedButNothingMoreHappens) {
    BallDetector* hole = Hole("HoleOrange");
    // One block short of the last level-up; the total is left at 0, so the next block makes it 1.
    holetest::SetLevel(hole, 1, 4); // last entry: 5 blocks
    Drop(hole);
    ASSERT_TRUE(Until([&] { return hole->total() == 1; }));
    EXPECT_EQ(hole->level(), 2);
    EXPECT_EQ(Label(hole->scaleText), ""); // no next requirement to show
    EXPECT_EQ(Label(hole->DropTXT2), "lv.3");
    // Lets the level-up block retire before another is dropped.
    Seconds(2.5);
    engine::GameObject* after = Drop(hole);
    ASSERT_TRUE(Until([&] { return hole->total() == 2; }));
    // The count restarted at 0 and goes on without a requirement to meet.
    EXPECT_EQ(hole->blocksThisLevel(), 1);
    EXPECT_EQ(hole->level(), 2);
    // Still only the event from the last level-up.
    EXPECT_THAT(upgrades, ElementsAre(ColorType::Orange));
    Seconds(2.1);
    EXPECT_FALSE(after->activeSelf()); // still retired
}

} // namespace
