// The pull areas through the real loop: the gathering area's counting and its two thresholds,
// the pull towards the pull point, the object puller's dead zone, and what is not a block.

#include "RivalsTestSupport.hpp"
#include "game/Arena/Blocks/MagnetController.hpp"
#include "game/Arena/Blocks/ObjectPuller.hpp"

#include <cmath>

namespace rivalstest {
namespace {

class PullAreaTest : public RivalsTest {
protected:
    // `n` blocks on a ring around the (standing) rival, inside its gathering area.
    std::vector<engine::GameObject*> Ring(int n, float radius, float phase = 0.f) {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < n; ++i) {
            const float a = phase + 2.f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
            out.push_back(Block(radius * std::cos(a), radius * std::sin(a)));
        }
        return out;
    }
    static engine::Vector3 Pos(engine::GameObject* go) { return go->transform()->position(); }
};

TEST_F(PullAreaTest, TenBlocksWithTheCooldownOverSendTheRivalHomeOnce) {
    area->leavedCD = 0.f;
    Ring(9, 1.5f);
    Frames(2);
    EXPECT_EQ(area->count(), 9);
    EXPECT_FALSE(area->sentHome());
    EXPECT_FALSE(rival->headingHome());

    Block(0, -1.9f);
    Frames(2);
    EXPECT_EQ(area->count(), 10);
    EXPECT_TRUE(area->sentHome());
    EXPECT_TRUE(rival->headingHome());
    EXPECT_EQ(rival->target(), engine::Find("RivalsTest/Drop"));

    // Sent once: an eleventh block sends nothing more (a second send would aim the rival at
    // its drop point again).
    engine::GameObject* marker = engine::GameObject::Create("Elsewhere");
    marker->transform()->SetPosition({0, 0, 10});
    List({marker});
    rival->GetTarget();
    ASSERT_EQ(rival->target(), marker);
    Block(0, 1.9f);
    Frames(2);
    EXPECT_EQ(area->count(), 11);
    EXPECT_EQ(rival->target(), marker);
}

TEST_F(PullAreaTest, WhileTheCooldownRunsTenBlocksWaitForItToRunOut) {
    area->leavedCD = 0.5f;
    Ring(10, 1.5f);
    Frames(2);
    ASSERT_EQ(area->count(), 10);
    EXPECT_FALSE(area->sentHome());
    float before = area->leavedCD;
    ASSERT_TRUE(Until([&] {
        if (!area->sentHome()) before = area->leavedCD;
        return area->sentHome();
    }, 1.0));
    // Sent in the first frame that began with the cooldown at 0 or below.
    EXPECT_LE(before, 1e-5f);
    EXPECT_GT(before + kFrame, 1e-5f);
    EXPECT_TRUE(rival->headingHome());
}

TEST_F(PullAreaTest, WhileTheCooldownRunsTheSixteenthBlockSendsTheRivalHome) {
    area->leavedCD = 30.f;
    Ring(10, 1.5f);
    Ring(5, 1.95f, 0.3f);
    Frames(2);
    ASSERT_EQ(area->count(), 15);
    EXPECT_FALSE(area->sentHome());
    Block(0, -1.95f);
    Frames(2);
    EXPECT_EQ(area->count(), 16);
    EXPECT_TRUE(area->sentHome());
    EXPECT_TRUE(rival->headingHome());
}

TEST_F(PullAreaTest, AreaLeavedResetsTheSendButKeepsCountingWhatIsReallyInside) {
    area->leavedCD = 0.f;
    std::vector<engine::GameObject*> ring = Ring(10, 1.5f);
    Frames(2);
    ASSERT_EQ(area->count(), 10);
    ASSERT_TRUE(area->sentHome());
    area->AreaLeaved();
    EXPECT_EQ(area->count(), 10); // still inside
    EXPECT_FALSE(area->sentHome());
    EXPECT_FLOAT_EQ(area->leavedCD, 7.f);

    // Blocks leave every way there is, and the count follows without going below zero: carried
    // off (an exit), switched off inside (no exit), moved away in one jump (no exit seen yet),
    // and a second exit of a block already gone.
    ring[0]->transform()->SetPosition({0, 0.25f, 12});
    ring[1]->SetActive(false);
    ring[2]->transform()->SetPosition({-12, 0.25f, 0});
    EXPECT_EQ(area->count(), 7); // at once, before any exit
    Frames(2);
    EXPECT_EQ(area->count(), 7);
    auto* gone = ring[0]->GetComponentInChildren<engine::Collider>();
    area->OnTriggerExit(*gone);
    area->OnTriggerExit(*gone);
    EXPECT_EQ(area->count(), 7);
    for (int i = 3; i < 10; ++i) ring[static_cast<size_t>(i)]->SetActive(false);
    Frames(2);
    EXPECT_EQ(area->count(), 0);
    EXPECT_FALSE(area->sentHome()); // the cooldown still runs: no send on the way down
}

TEST_F(PullAreaTest, ABlockAtThePullPointGetsNoForceAndEachPullIsLoggedAtTraceLevel) {
    const engine::Vector3 point = rival->_counterArea->pullpos->position();
    engine::GameObject* at = Block(point.x, point.z);
    const engine::Vector3 start = Pos(at);
    Seconds(0.4);
    EXPECT_TRUE(std::isfinite(Pos(at).x));
    EXPECT_LT(engine::Distance(Pos(at), start), 1e-3f);
    size_t pulling = 0;
    for (const auto& line : log.sink().lines)
        if (line.text == "PULLING") {
            ++pulling;
            EXPECT_EQ(line.level, engine::LogLevel::Trace);
        }
    EXPECT_GE(pulling, 15u); // once for each of the 20 steps once the block is inside
}

TEST_F(PullAreaTest, MagnetAndPullerPullWithTheirForceAndThePullerSparesBlocksNearItsCentre) {
    struct Case {
        const char* what;
        engine::Vector3 from;    // block position
        engine::Vector3 towards; // the pull point
        bool moves;
    };
    const engine::Vector3 magnet = engine::Find("RivalsTest/MagnetPoint")->transform()->position();
    const engine::Vector3 target = engine::Find("RivalsTest/PullerTarget")->transform()->position();
    const engine::Vector3 centre = engine::Find("RivalsTest/Puller")->transform()->position();
    const Case cases[] = {
        {"magnet, block aside", magnet + engine::Vector3(-1.5f, 0, 0), magnet, true},
        {"puller, block beyond the dead zone", centre + engine::Vector3(0, 0, 1.5f), target, true},
        {"puller, block within 0.7 of its centre", centre + engine::Vector3(-0.6f, 0, 0), target, false},
    };
    std::vector<engine::GameObject*> blocks;
    for (const Case& c : cases) blocks.push_back(Block(c.from.x, c.from.z));
    Seconds(0.4);
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const float was = engine::Distance(cases[i].from, cases[i].towards);
        const float now = engine::Distance(Pos(blocks[i]), cases[i].towards);
        if (cases[i].moves) EXPECT_LT(now, was - 0.3f);
        else EXPECT_NEAR(now, was, 1e-3f);
    }
}

TEST_F(PullAreaTest, AColliderThatIsNotABlockIsNeitherPulledNorCounted) {
    engine::GameObject* nearRival = Crate(1.5f, 0);
    const engine::Vector3 magnet = engine::Find("RivalsTest/MagnetPoint")->transform()->position();
    engine::GameObject* nearMagnet = Crate(magnet.x - 1.5f, magnet.z);
    const engine::Vector3 a = Pos(nearRival), b = Pos(nearMagnet);
    Seconds(0.4);
    EXPECT_EQ(area->count(), 0);
    EXPECT_LT(engine::Distance(Pos(nearRival), a), 1e-3f);
    EXPECT_LT(engine::Distance(Pos(nearMagnet), b), 1e-3f);
    EXPECT_FALSE(log.Contains("PULLING"));
}

} // namespace
} // namespace rivalstest
