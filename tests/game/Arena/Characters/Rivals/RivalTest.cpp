// The rival's decision loop through the real loop: arrivals, the way home and back, vanished
// targets, backing away from a character, stopping at the outcome, waiting without targets,
// growth.

#include "RivalsTestSupport.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <algorithm>
#include <array>
#include <functional>

using Kestrun::Managers::Events::EventRunner;

namespace rivalstest {
namespace {

TEST_F(RivalsTest, WithNoTargetsLeftTheRivalWaitsAtHomeAndTakesOneAsSoonAsThereIsOne) {
    ASSERT_TRUE(holder->Collectables().empty());
    StartLevel();
    const engine::Vector3 home = engine::Find("RivalsTest/Spawn")->transform()->position();
    ASSERT_TRUE(Until([&] { return engine::Distance(RivalPos(), home) <= 1.f; }, 4.0));
    EXPECT_EQ(rival->arrivals(), 0); // the wait is no arrival
    EXPECT_FALSE(rival->target());

    // Blocks that are all gone (switched off) are nothing to aim at either: it stays put, not
    // shuttling between its hole and its spawn place.
    engine::GameObject* gone = Block(10, 10);
    gone->SetActive(false);
    holder->AddCollectable(gone);
    float furthest = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        Frames(1);
        furthest = std::max(furthest, engine::Distance(RivalPos(), home));
    }
    EXPECT_LE(furthest, 1.f);
    EXPECT_EQ(rival->arrivals(), 0);
    EXPECT_FALSE(rival->headingHome());

    engine::GameObject* far = Marker({0, 0, -10});
    holder->AddCollectable(far);
    Frames(1);
    EXPECT_EQ(rival->target(), far);
    EXPECT_EQ(rival->arrivals(), 0);
    const engine::Vector3 start = RivalPos();
    Seconds(0.5);
    EXPECT_LT(RivalPos().z, start.z - 2.f);
}

TEST_F(RivalsTest, AnArrivalWithinOneUnitCountsAndPicksTheNextTargetInTheSameFrame) {
    StartLevel();
    engine::GameObject* near = Marker({0.9f, 0, 0});
    engine::GameObject* far = Marker({0, 0, -10});
    Aim(near, {far});
    const engine::Vector3 start = RivalPos();
    Frames(1);
    EXPECT_EQ(rival->arrivals(), 1);
    EXPECT_EQ(rival->target(), far);
    EXPECT_EQ(RivalPos(), start); // an arrival frame takes no step
    Frames(1);
    EXPECT_NE(RivalPos(), start);

    // A block the gathering area holds at its pull point (a little beyond the unit) has arrived
    // too; something at the pull point that the area does not hold has not. (Standing still, so
    // that only holding can make an arrival.)
    rival->movementSpeed = 0.f;
    const engine::Vector3 point = area->PullPoint();
    engine::GameObject* unheld = Marker(point);
    ASSERT_GT(engine::Distance(point, RivalPos()), 1.f);
    Aim(unheld, {far});
    Frames(1);
    EXPECT_EQ(rival->arrivals(), 1);
    EXPECT_EQ(rival->target(), unheld);
    engine::GameObject* held = Block(area->PullPoint().x, area->PullPoint().z);
    Frames(2); // into the area at the next step
    ASSERT_TRUE(area->Holds(*held));
    Aim(held, {far});
    Frames(1);
    EXPECT_EQ(rival->arrivals(), 2);
    EXPECT_EQ(rival->target(), far);

    // Just outside the unit it walks on.
    engine::GameObject* justOut = Marker(RivalPos() + engine::Vector3(1.05f, 0, 0));
    Aim(justOut, {far});
    Frames(1);
    EXPECT_EQ(rival->target(), justOut);
    EXPECT_EQ(rival->arrivals(), 2);
}

TEST_F(RivalsTest, TheSixthArrivalSendsTheRivalHomeWithItsCountBackAtZero) {
    StartLevel();
    engine::GameObject* here = Marker(RivalPos());
    Aim(here, {here});
    for (int i = 1; i <= 5; ++i) {
        Frames(1);
        EXPECT_EQ(rival->arrivals(), i);
        EXPECT_FALSE(rival->headingHome());
    }
    Frames(1);
    EXPECT_TRUE(rival->headingHome());
    EXPECT_EQ(rival->arrivals(), 0);
    EXPECT_EQ(rival->target(), engine::Find("RivalsTest/Drop"));
}

// Home only with something to drop: the sixth arrival with nothing carried goes on gathering;
// a rival sent home that carries nothing (lost it on the way) resets its area and gathers
// again, unless it is by its hole (what it carried went in).
TEST_F(RivalsTest, ARivalCarryingNothingDoesNotWalkHome) {
    StartLevel();
    // Six arrivals at markers out of reach behind it: nothing carried, so no way home.
    engine::GameObject* far = Marker({0, 0, -20});
    for (int i = 1; i <= 6; ++i) {
        engine::GameObject* here = Marker(RivalPos());
        Aim(here, {far});
        Frames(1);
        here->transform()->SetPosition({0, 0, 40}); // the next arrival finds it far away
        EXPECT_EQ(rival->arrivals(), i);
        EXPECT_FALSE(rival->headingHome());
    }
    EXPECT_EQ(rival->target(), far);

    // Sent home by its area while it carries nothing, away from home: it resets the area and
    // gathers again, the next carried arrival sending it home.
    rival->transform()->SetPosition({8, 0, 0}); // 16 from the drop point
    engine::GameObject* stray = Block(40, 40); // a block the area counted, far out of reach
    area->OnTriggerEnter(*stray->GetComponentInChildren<engine::Collider>());
    rival->GOTOBASE();
    Frames(1);
    EXPECT_FALSE(rival->headingHome());
    EXPECT_EQ(rival->arrivals(), 5);
    EXPECT_TRUE(rival->target() == far || rival->target() == stray);
    EXPECT_EQ(area->count(), 0);
    EXPECT_FALSE(area->sentHome());
    EXPECT_EQ(log.Count("Redirected"), 0u);

    // By the hole: what it carried went in, an arrival home.
    rival->transform()->SetPosition(engine::Find("RivalsTest/Drop")->transform()->position() + engine::Vector3(2, 0, 0));
    rival->GOTOBASE();
    Frames(1);
    EXPECT_FALSE(rival->headingHome());
    EXPECT_EQ(log.Count("Redirected"), 1u);
    EXPECT_EQ(rival->target(), engine::Find("RivalsTest/Spawn"));
}

TEST_F(RivalsTest, ATargetSwitchedOffIsReplacedAndCountedAsAnArrival) {
    StartLevel();
    engine::GameObject* block = Block(-20, 20);
    engine::GameObject* far = Marker({-20, 0, -20});
    Aim(block, {far});
    Frames(2);
    block->SetActive(false); // a hole retired it
    Frames(1);
    EXPECT_EQ(rival->arrivals(), 1);
    EXPECT_EQ(rival->target(), far);
}

TEST_F(RivalsTest, ATargetThatLeavesTheFloorIsDroppedForAnotherWithoutCounting) {
    StartLevel();
    // A block let go over the hole drops into its pit before the rival can get there.
    engine::GameObject* block = Block(32, 20);
    block->transform()->SetPosition({32, 1, 20});
    engine::GameObject* far = Marker({-20, 0, -20});
    Aim(block, {block, far});
    ASSERT_TRUE(Until([&] { return rival->target() != block; }, 3.0));
    EXPECT_TRUE(block->activeSelf()) << "dropped as it fell, not once the hole retired it";
    EXPECT_LT(block->transform()->position().y, -0.4f);
    EXPECT_EQ(rival->target(), far) << "a block off the floor is never chosen";
    EXPECT_EQ(rival->arrivals(), 0);
}

TEST_F(RivalsTest, ATargetNotReachedInTwelveSecondsIsGivenUpAndLeftAloneForThirty) {
    rival->movementSpeed = 2.f; // 40 units off: walking freely, still far at 12 s
    StartLevel();
    engine::GameObject* far = Marker({-28, 0, -28});
    engine::GameObject* west = Marker({20, 0, 0});
    Aim(far, {far, west});
    Seconds(11.5);
    EXPECT_EQ(rival->target(), far);
    Seconds(1.0);
    EXPECT_EQ(rival->target(), west);
    EXPECT_EQ(rival->arrivals(), 0);
    // Left alone: with only that one listed the rival waits, and 30 s after giving it up it
    // may try again.
    List({far});
    Seconds(28.0);
    EXPECT_NE(rival->target(), far);
    Seconds(2.0);
    EXPECT_EQ(rival->target(), far);
}

TEST_F(RivalsTest, ARivalPressedAtTheArenasEdgeStaysOnTheFloorAndGivesItsTargetUp) {
    StartLevel();
    // Beyond the floor's edge (x = 30): the rival stops at the edge, never within reach.
    engine::GameObject* beyond = Marker({36, 0, 0});
    Aim(beyond, {Marker({-20, 0, 0})});
    Seconds(6.5);
    EXPECT_EQ(rival->target(), beyond);
    EXPECT_LE(RivalPos().x, 30.1f) << "walked off the edge"; // the floor's collision margin
    EXPECT_GT(RivalPos().x, 29.f);
    EXPECT_FALSE(rival->falling());
    ASSERT_TRUE(Until([&] { return rival->target() != beyond; }, 5.0));
    EXPECT_EQ(rival->arrivals(), 0);
}

TEST_F(RivalsTest, ArrivingHomeResetsTheAreaLogsAndHeadsForTheSpawnPlace) {
    StartLevel();
    // It carries a block (at its pull point, dragged along on the way).
    engine::GameObject* carried = Block(area->PullPoint().x, area->PullPoint().z);
    holder->AddCollectable(carried);
    area->leavedCD = -3.f;
    rival->GOTOBASE();
    Frames(2);
    ASSERT_TRUE(rival->headingHome());
    ASSERT_TRUE(Until([&] { return !rival->headingHome(); }, 3.0));
    EXPECT_EQ(log.Count("Redirected"), 1u);
    EXPECT_FALSE(area->sentHome());
    EXPECT_NEAR(area->leavedCD, 7.f, kFrame + 1e-4f); // counted down once in the same frame
    EXPECT_EQ(rival->arrivals(), 0);
    engine::GameObject* spawn = engine::Find("RivalsTest/Spawn");
    EXPECT_EQ(rival->target(), spawn);
    EXPECT_LE(engine::Distance(RivalPos(), engine::Find("RivalsTest/Drop")->transform()->position()), 1.f);

    // The way back; arriving there is an ordinary arrival.
    holder->AddCollectable(Marker({20, 0, 20}));
    ASSERT_TRUE(Until([&] { return rival->arrivals() == 1; }, 4.0));
    EXPECT_LE(engine::Distance(RivalPos(), spawn->transform()->position()), 1.f + 5.f * kFrame);
    EXPECT_EQ(log.Count("Redirected"), 1u);
}

TEST_F(RivalsTest, AfterTouchingAnotherCharacterItSlidesStraightAwayForOneSecondWithoutTurning) {
    // Its only target lies straight ahead from the start.
    engine::GameObject* target = Marker({12, 0, 0});
    holder->AddCollectable(target);
    rival->transform()->SetRotation(engine::QuatLookRotation(engine::Vector3(1, 0, 0)));
    StartLevel();
    // A character standing still on the way to the target.
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->SetTag("Unit");
    other->transform()->SetPosition({3, 0, 0});
    auto* body = other->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    body->SetUseGravity(false);
    auto* capsule = other->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.95f, 0});
    capsule->SetRadius(0.6f);
    capsule->SetHeight(1.9f);
    ASSERT_EQ(rival->target(), target);

    ASSERT_TRUE(Until([&] { return rival->backingAway(); }, 2.0));
    EXPECT_EQ(rival->backingAwayFrom(), other->transform());
    const engine::Quaternion facing = rival->transform()->rotation();
    const engine::Vector3 touchedAt = RivalPos();
    const float touchedTime = engine::Time::time;
    // Backing away: along -x only, at walking speed, facing as it was.
    ASSERT_TRUE(Until([&] { return !rival->backingAway(); }, 1.5));
    const float backedFor = engine::Time::time - touchedTime;
    EXPECT_NEAR(backedFor, 1.f, 4 * kFrame); // from the last contact
    const engine::Vector3 delta = RivalPos() - touchedAt;
    EXPECT_LT(delta.x, -(backedFor - 4 * kFrame) * rival->movementSpeed);
    EXPECT_NEAR(delta.z, 0.f, 1e-3f);
    EXPECT_NEAR(std::fabs(glm::dot(rival->transform()->rotation(), facing)), 1.f, 1e-5f);
    // Then on to the target again.
    const float x = RivalPos().x;
    Frames(10);
    EXPECT_GT(RivalPos().x, x);
}

TEST_F(RivalsTest, TheOutcomeFreezesTheRivalWhereItIsKeepingItsRunFlag) {
    StartLevel();
    for (bool success : {false, true}) {
        SCOPED_TRACE(success ? "LevelSuccess" : "LevelFail");
        rival->MoveToDesiredTransform();
        engine::GameObject* target = Marker(RivalPos() + engine::Vector3(0, 0, -15));
        Aim(target, {target});
        Frames(10);
        ASSERT_TRUE(avatar->aiAC->GetBool("Run"));
        success ? EventRunner::LevelSuccess() : EventRunner::LevelFail();
        const engine::Vector3 stoppedAt = RivalPos();
        Seconds(1.0);
        EXPECT_FALSE(rival->moving());
        EXPECT_EQ(RivalPos(), stoppedAt);
        EXPECT_TRUE(avatar->aiAC->GetBool("Run"));
    }
}

TEST_F(RivalsTest, OwnColourScaleUpgradeGrowsByFifteenHundredthsOverHalfASecond) {
    const float before = avatar->count;
    EventRunner::ScaleUpgrade(ColorType::Green);
    Seconds(0.6);
    EXPECT_EQ(avatar->count, before);
    EventRunner::ScaleUpgrade(ColorType::Purple);
    Seconds(0.25);
    EXPECT_GT(avatar->count, before);
    Seconds(0.35);
    EXPECT_NEAR(avatar->count, before + 0.15f, 1e-4f);
    EXPECT_NEAR(avatar->ScaleAC->normalizedTime(), avatar->count, 1e-4f);
    EXPECT_FLOAT_EQ(avatar->ScaleAC->speed, 0.f);
}

TEST_F(RivalsTest, WithoutFloorTheRivalFallsAndWalksOnWhenFloorIsFoundAgain) {
    StartLevel();
    // Pushed over the floor's edge (it ends at x = 30).
    rival->transform()->SetPosition({30.8f, 0, 0});
    engine::GameObject* beyond = Marker({45, 0, 0});
    Aim(beyond, {beyond});
    auto* body = rival->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(Until([&] { return rival->falling(); }, 1.5));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
    const float y = RivalPos().y;
    Seconds(0.3);
    EXPECT_LT(RivalPos().y, y - 0.2f);
    EXPECT_FALSE(avatar->aiAC->GetBool("Idle"));

    // Put back on the floor, it walks on at the next floor watch.
    rival->transform()->SetPosition({0, 0, 0});
    engine::GameObject* west = Marker({-20, 0, 0});
    Aim(west, {west});
    Seconds(0.6);
    EXPECT_FALSE(rival->falling());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezePositionY);
    // It sank a little while it still fell (and found itself blocked); stood on the floor
    // again, it walks on.
    rival->transform()->SetPosition({0, 0, 0});
    Seconds(2.0);
    EXPECT_LT(RivalPos().x, -3.f);
}

TEST_F(RivalsTest, ARivalPushedOffTheFloorComesBackAtItsSpawnPlaceThroughTheWater) {
    StartLevel();
    const engine::Vector3 spawn = engine::Find("RivalsTest/Spawn")->transform()->position();
    rival->transform()->SetPosition({30.8f, 0, 0});
    ASSERT_TRUE(Until([&] { return engine::Distance(RivalPos(), spawn) < 0.5f; }, 4.0))
        << "still falling at " << RivalPos().y;
    Seconds(0.3);
    EXPECT_FALSE(rival->falling());
    EXPECT_TRUE(rival->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_NEAR(RivalPos().y, 0.f, 1e-3f);
}

TEST_F(RivalsTest, ARivalWhoseHoleIsStillEmptyAfterFortySecondsTakesTheNearestBlockHomeAtOnce) {
    engine::GameObject* hole = engine::Find("RivalsTest/HolePurple");
    ASSERT_NE(hole, nullptr);
    rival->droppos = hole->transform();
    StartLevel();
    List({}); // nothing to gather: it waits at its spawn place, and the walking time runs
    Seconds(30);
    // At 30 s it still gathers as usual: a held block is one arrival of six.
    engine::GameObject* first = Block(0, 7);
    Frames(2);
    ASSERT_LE(engine::Distance(RivalPos(), engine::Find("RivalsTest/Spawn")->transform()->position()), 1.f);
    Aim(first, {});
    ASSERT_TRUE(Until([&] { return rival->arrivals() > 0 || rival->headingHome(); }, 3.0));
    EXPECT_FALSE(rival->headingHome());
    first->SetActive(false);
    List({});
    Seconds(11);

    // At 41 s with nothing scored: the nearest block of those listed, and home with it as soon
    // as the area holds it.
    engine::GameObject* farther = Block(10, 8);
    engine::GameObject* nearest = Block(-3, 8);
    List({farther, nearest});
    rival->GetTarget();
    EXPECT_EQ(rival->target(), nearest);
    ASSERT_TRUE(Until([&] { return rival->headingHome(); }, 4.0));
    EXPECT_TRUE(area->Holds(*nearest));
    EXPECT_EQ(rival->target(), hole);

    // Once the hole has a block, ordinary gathering again.
    auto* collider = nearest->GetComponentInChildren<engine::Collider>();
    hole->GetComponent<BallDetector>()->OnTriggerEnter(*collider);
    ASSERT_TRUE(Until([&] { return !rival->headingHome(); }, 6.0));
    engine::GameObject* next = Block(RivalPos().x + 3, RivalPos().z);
    Aim(next, {});
    ASSERT_TRUE(Until([&] { return rival->arrivals() > 1 || rival->headingHome(); }, 3.0));
    EXPECT_FALSE(rival->headingHome());
}

TEST_F(RivalsTest, ARivalStuckInAPocketOfWallsBacksOutAndGivesItsTargetUp) {
    // A pocket open to the west: walls north, south and east of the rival, and its target
    // beyond the east wall.
    for (const auto& [x, z, sx, sz] : {std::array<float, 4>{0, 1.6f, 3, 0.4f}, {0, -1.6f, 3, 0.4f}, {1.6f, 0, 0.4f, 3}}) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition({x, 1, z});
        wall->AddComponent<engine::BoxCollider>()->SetSize({sx, 2, sz});
    }
    engine::GameObject* beyond = Block(5, 0);
    Aim(beyond, {beyond});
    StartLevel();
    ASSERT_TRUE(Until([&] { return rival->target() != beyond; }, 5.0)); // stuck for 3 s
    Seconds(1.6);
    EXPECT_LT(RivalPos().x, -1.f); // backed out of the pocket, westwards
}

// The rivals a rival leaves the blocks of are those the scene walk finds, whatever becomes of
// them: switched off, their component disabled or destroyed, their object or a parent destroyed.
TEST_F(RivalsTest, TheOtherRivalsAreThoseTheSceneWalkFinds) {
    auto expected = [&] {
        std::vector<AiMovement*> all = engine::FindObjectsOfType<AiMovement>();
        std::erase(all, rival);
        std::sort(all.begin(), all.end());
        return all;
    };
    auto others = [&] {
        std::vector<AiMovement*> out;
        rival->OtherRivals(out);
        std::sort(out.begin(), out.end());
        return out;
    };
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    std::vector<AiMovement*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(engine::GameObject::Create("Other", i == 4 ? parent : nullptr)->AddComponent<AiMovement>());
    const std::vector<std::function<void()>> steps = {
        [] {},
        [&] { made[0]->gameObject()->SetActive(false); },
        [&] { made[1]->SetEnabled(false); },
        [&] { engine::Destroy(made[2]); },
        [&] { engine::Destroy(made[3]->gameObject()); },
        [&] { engine::Destroy(parent); },
        [&] { Frames(1); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        EXPECT_EQ(others(), expected());
    }
    EXPECT_EQ(others().size(), 1u) << "the disabled one stays";
}

} // namespace
} // namespace rivalstest
