// Contact pairs turned into trigger and collision callbacks.

#include "PhysicsFixture.hpp"

#include "engine/core/Project.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, DynamicBodyThroughStaticTriggerEntersStaysAndExitsOnce) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", {-3, 0, 0});
    ball->SetUseGravity(false);
    ball->SetVelocity({5, 0, 0});
    auto* ballRec = ball->gameObject()->AddComponent<Recorder>();
    Step(1.4); // 7 m: from x = -3 to x = 4, through the 2 m zone

    // Both sides of the pair are told, each with the other's name, so one loop checks the zone and
    // the ball alike.
    for (Recorder* r : {zoneRec, ballRec}) {
        const std::string other = r == zoneRec ? "Ball" : "Zone";
        EXPECT_EQ(r->Count("TriggerEnter", other), 1);
        EXPECT_EQ(r->Count("TriggerExit", other), 1);
        EXPECT_EQ(r->Count("CollisionEnter"), 0);
    }
    // Stay: once per step, on every step from the enter step up to the step before the exit.
    std::vector<int> staySteps;
    int enterStep = -1, exitStep = -1;
    // Events are recorded as kind, colon, other's name, then '@' and the step number, for example
    // "TriggerStay:Ball@12". The number after '@' turns the log into a timeline.
    for (const auto& e : zoneRec->events) {
        const int step = std::stoi(e.substr(e.find('@') + 1));
        if (e.starts_with("TriggerEnter")) enterStep = step;
        else if (e.starts_with("TriggerExit")) exitStep = step;
        else if (e.starts_with("TriggerStay")) staySteps.push_back(step);
    }
    // The ball overlaps the zone for roughly 3 m of travel, about 30 steps at 0.1 m each. Asking
    // for a gap of more than five makes sure the stay checks below have something to count.
    ASSERT_GT(exitStep, enterStep + 5);
    // The enter step and the exit step send no stay of their own. With an enter at step 10 and an
    // exit at step 40, stays fall on 11 to 39, which is 40 - 10 - 1 = 29.
    ASSERT_EQ(staySteps.size(), static_cast<size_t>(exitStep - enterStep - 1));
    for (size_t i = 0; i < staySteps.size(); ++i) EXPECT_EQ(staySteps[i], enterStep + 1 + static_cast<int>(i));
    EXPECT_NEAR(ball->velocity().x, 5.f, 1e-4f) << "a trigger pushes nothing";
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformFiresStaticTriggers) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* rec = zone->AddComponent<Recorder>();
    Floor(); // static solid: a kinematic body reports no collision with it
    Rigidbody* walker = Crate("Walker", {-4, 0.6f, 0});
    walker->SetIsKinematic(true);
    auto* walkerRec = walker->gameObject()->AddComponent<Recorder>();
    Steps(150); // a kinematic body must not fall asleep and stop following its transform
    // Forty moves of 0.1 m take the walker from x = -4 to 0, the middle of the zone. It never
    // leaves again, so one enter is all that is due.
    for (int i = 0; i < 40; ++i) {
        walker->transform()->SetPosition(walker->transform()->position() + Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(rec->Count("TriggerEnter", "Walker"), 1);
    EXPECT_EQ(walkerRec->Count("TriggerEnter", "Zone"), 1);
    EXPECT_EQ(walkerRec->Count("CollisionEnter"), 0);
}

TEST_F(PhysicsTest, KinematicPairsReportTriggersButNoCollisions) {
    // The crates are 1 m wide and 0.5 m apart, so they overlap from the start. The same overlap
    // gives no collision while both are solid and kinematic, and a trigger enter once one collider
    // becomes a trigger.
    Rigidbody* a = Crate("A", {0, 0, 0});
    Rigidbody* b = Crate("B", {0.5f, 0, 0});
    a->SetIsKinematic(true);
    b->SetIsKinematic(true);
    auto* rec = a->gameObject()->AddComponent<Recorder>();
    Steps(3);
    EXPECT_EQ(rec->Count("CollisionEnter"), 0);
    b->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(3);
    EXPECT_EQ(rec->Count("TriggerEnter", "B"), 1);
}

// The zone and the wall overlap, but neither belongs to a rigid body, so not even the trigger
// reports anything.
TEST_F(PhysicsTest, TwoStaticCollidersNeverPair) {
    auto* rec = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<Recorder>();
    StaticBox("Wall", {0.5f, 0, 0}, {2, 2, 2});
    Steps(5);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(PhysicsTest, KinematicPaneIsHitByADynamicBlock) {
    // A fixed pane released by the game when a block strikes it.
    Rigidbody* pane = Crate("Pane", {0, 0, 0});
    pane->SetIsKinematic(true);
    auto* paneRec = pane->gameObject()->AddComponent<Recorder>();
    Rigidbody* block = Ball("Block", {0, 3, 0});
    // There are 2 m between the ball's underside and the pane's top, a fall of about 0.64 s, so
    // the hit lies well within this second.
    Step(1);
    ASSERT_EQ(paneRec->Count("CollisionEnter", "Block"), 1);
    EXPECT_NEAR(pane->transform()->position().y, 0.f, 1e-5f) << "a kinematic body is not pushed";
    // Making the pane dynamic again hands it to gravity. Half a second of fall is about 1.2 m, and
    // there is no floor in this test to stop it.
    pane->SetIsKinematic(false);
    Step(0.5);
    EXPECT_LT(pane->transform()->position().y, -0.5f) << "released, it falls";
    (void)block;
}

TEST_F(PhysicsTest, DeactivatingInsideATriggerGivesNoExitAndReactivatingEntersAgain) {
    auto* rec = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    ball->SetUseGravity(false);
    Steps(3);
    ASSERT_EQ(rec->Count("TriggerEnter", "Ball"), 1);

    // Deactivating the object drops its pairs silently. Because the old pair is forgotten, coming
    // back inside the zone counts as a fresh enter and not as a stay. Game code that counts
    // objects in a zone therefore cannot rely on an exit for each enter.
    ball->gameObject()->SetActive(false);
    Steps(3);
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
    ball->gameObject()->SetActive(true);
    Steps(3);
    EXPECT_EQ(rec->Count("TriggerEnter", "Ball"), 2);

    // Switching off just the collider behaves like switching off the whole object: no exit when it
    // goes, a new enter when it returns.
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(2);
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerEnter", "Ball"), 3);

    const size_t before = rec->events.size();
    DestroyImmediate(ball->gameObject());
    Steps(3);
    EXPECT_EQ(rec->events.size(), before) << "destroyed inside: no exit, nothing more";
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
}

TEST_F(PhysicsTest, ACallbackMayDestroyOrDeactivateWhatItTouches) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 2, 4}, true);
    auto* rec = zone->AddComponent<Recorder>();
    std::vector<Recorder*> blocks;
    // The blocks sit at x = -1, 0 and 1 with a radius of 0.3. All three are inside the 4 m zone
    // and clear of each other, so their enters fall in the same step and the first callback runs
    // while the others are still to be delivered.
    for (int i = 0; i < 3; ++i) {
        Rigidbody* b = Ball("Block" + std::to_string(i), {float(i) - 1.f, 0, 0}, 0.3f);
        b->SetUseGravity(false);
        blocks.push_back(b->gameObject()->AddComponent<Recorder>());
    }
    int calls = 0;
    // Each block tests a different change made in the middle of delivery: destroyed at once,
    // deactivated, or moved far away. Delivery must not follow a pointer to the destroyed block or
    // skip a pair because of it.
    rec->onTriggerEnter = [&](Collider& other) {
        ++calls;
        if (other.name() == "Block0") DestroyImmediate(other.gameObject());
        else if (other.name() == "Block1") other.gameObject()->SetActive(false);
        else other.transform()->SetPosition({50, 0, 0});
    };
    Steps(3);
    EXPECT_EQ(calls, 3) << "every pair of the step is seen, whatever earlier callbacks did";
    // The zone's callback runs before the block's own, so by the time the block's turn comes it is
    // inactive and is passed over.
    EXPECT_EQ(blocks[1]->Count("TriggerEnter"), 0) << "a deactivated object receives nothing";
    EXPECT_EQ(blocks[2]->Count("TriggerEnter", "Zone"), 1);
    EXPECT_EQ(rec->Count("TriggerExit", "Block2"), 1) << "moved out: exits on the next step";
    // Only the block that was moved still exists and is active, so it alone gives an exit; the
    // destroyed and the deactivated blocks leave without one.
    EXPECT_EQ(rec->Count("TriggerExit"), 1);
}

TEST_F(PhysicsTest, DeferredDestroyStillDeliversTheRestOfTheStep) {
    // Two blocks reach a pane in the same step: both see it, it is destroyed once.
    GameObject* pane = StaticBox("Pane", {0, 0, 0}, {4, 2, 0.2f}, true);
    // The Ref turns false once the object is destroyed, so it can be tested after the raw pointer
    // has become invalid.
    const Ref<GameObject> paneRef(pane);
    int entered = 0;
    pane->AddComponent<Recorder>()->onTriggerEnter = [&](Collider&) {
        ++entered;
        EXPECT_TRUE(paneRef);
        // Destroy waits until the end of the frame, so the second block's callback still finds the
        // pane alive and asks for its destruction again. DestroyImmediate here would make the Ref
        // false for the second call.
        Destroy(paneRef.get());
    };
    // The two blocks mirror each other in x and share the same z and speed, so they reach the pane
    // in the same step. At 0.2 m per step, they cover the 0.6 m to its surface in about three of
    // the ten steps.
    for (float x : {-1.f, 1.f}) Ball("Block", {x, 0, -1.f}, 0.3f)->SetVelocity({0, 0, 10});
    Physics::SetGravity({0, 0, 0});
    Steps(10);
    EXPECT_EQ(entered, 2);
    EXPECT_FALSE(paneRef) << "destroyed at the end of the frame";
}

TEST_F(PhysicsTest, ChildColliderEventsReachTheBodysObject) {
    GameObject* root = Make("Unit", {0, 0, 0});
    auto* rootRec = root->AddComponent<Recorder>();
    // The root has a body but no collider of its own. The sensor below it has no body, so its
    // contacts count as the root's and go to both objects.
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* sensor = GameObject::Create("Sensor", root);
    auto* sensorCol = sensor->AddComponent<SphereCollider>();
    sensorCol->SetIsTrigger(true);
    sensorCol->SetRadius(2);
    auto* sensorRec = sensor->AddComponent<Recorder>();
    StaticBox("Rock", {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Steps(2);
    EXPECT_EQ(sensorRec->Count("TriggerEnter", "Rock"), 1);
    EXPECT_EQ(rootRec->Count("TriggerEnter", "Rock"), 1);
    EXPECT_EQ(sensorCol->attachedRigidbody(), root->GetComponent<Rigidbody>());
}

// A stack that fell asleep: its pairs are kept without stays, and a pair that a woken body
// wakes with it reports the contacts it had when it went to sleep (Bullet did not revisit them).
TEST_F(PhysicsTest, ASleepingStackKeepsItsPairsAndItsContacts) {
    Floor();
    Rigidbody* low = Crate("Low", {0, 0.5f, 0});
    Rigidbody* high = Crate("High", {0, 1.5f, 0});
    auto* lowRec = low->gameObject()->AddComponent<Recorder>();
    auto* highRec = high->gameObject()->AddComponent<Recorder>();
    Step(4);
    ASSERT_TRUE(low->IsSleeping());
    ASSERT_TRUE(high->IsSleeping());
    const size_t pairs = PhysicsWorld::Get().pairCount();
    // This is a copy, because the recorder replaces its last contacts when the pair reports again
    // and the old points are needed for the comparison.
    const std::vector<ContactPoint> onFloor = lowRec->lastContacts["Floor"];
    ASSERT_EQ(onFloor.size(), 4u) << "a box resting on a box touches at its four corners";
    const size_t lowEvents = lowRec->events.size(), highEvents = highRec->events.size();
    Step(1);
    EXPECT_EQ(lowRec->events.size(), lowEvents) << "asleep: no stays, no exits";
    EXPECT_EQ(highRec->events.size(), highEvents);
    EXPECT_EQ(PhysicsWorld::Get().pairCount(), pairs);

    high->WakeUp();
    Steps(1);
    // The suffix ties the expected events to the step just run, so an older stay with the same
    // name cannot satisfy the checks.
    const std::string step = "@" + std::to_string(PhysicsWorld::Get().stepCount());
    EXPECT_EQ(highRec->events.back(), "CollisionStay:Low" + step);
    // The count is used instead of the last event because the lower crate also touches the upper
    // one, and the order of its two stays is left open.
    EXPECT_EQ(std::count(lowRec->events.begin(), lowRec->events.end(), "CollisionStay:Floor" + step), 1)
        << "the body below, woken with it, reports its floor pair again";
    const std::vector<ContactPoint>& again = lowRec->lastContacts["Floor"];
    ASSERT_EQ(again.size(), onFloor.size());
    // Points are compared index by index, so the contacts must come back in the same order as well
    // as at the same places.
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_LT(glm::length(again[i].point - onFloor[i].point), 1e-3f);
        EXPECT_LT(glm::length(again[i].normal - onFloor[i].normal), 1e-3f);
        EXPECT_NEAR(again[i].separation, onFloor[i].separation, 1e-3f);
        EXPECT_NEAR(again[i].point.y, 0.f, 0.05f);
        EXPECT_NEAR(again[i].normal.y, 1.f, 1e-3f) << "from the floor towards the crate";
        EXPECT_EQ(again[i].thisCollider, low->GetComponent<Collider>());
    }

    // Moved away while its partner sleeps on: the pairs end.
    low->transform()->SetPosition({10, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(lowRec->Count("CollisionExit", "Floor"), 0) << "it still stands on the floor";
    EXPECT_EQ(lowRec->Count("CollisionExit", "High"), 1);
    EXPECT_EQ(highRec->Count("CollisionExit", "Low"), 1);
}

// Pairs that nobody handles are tracked without their points; a handler that comes later, on
// a pair awake or asleep, gets a stay (not an enter) with every touching point.
TEST_F(PhysicsTest, AHandlerAddedToATouchingPairGetsItsFullContacts) {
    Floor();
    Rigidbody* resting = Crate("Resting", {0, 0.5f, 0});
    Rigidbody* sliding = Crate("Sliding", {4, 0.5f, 0});
    Step(4);
    ASSERT_TRUE(resting->IsSleeping());
    // A slow push keeps this crate awake and touching the floor, so the loop below covers one
    // sleeping and one moving pair.
    sliding->SetVelocity({0.5f, 0, 0});
    Steps(1);
    ASSERT_FALSE(sliding->IsSleeping());
    for (Rigidbody* rb : {resting, sliding}) {
        auto* rec = rb->gameObject()->AddComponent<Recorder>();
        // A sleeping pair sends no stays, so without this call the resting crate's new recorder
        // would hear nothing.
        rb->WakeUp();
        Steps(1);
        EXPECT_EQ(rec->Count("CollisionEnter", "Floor"), 0) << rb->name();
        EXPECT_EQ(rec->Count("CollisionStay", "Floor"), 1) << rb->name();
        const std::vector<ContactPoint>& points = rec->lastContacts["Floor"];
        EXPECT_EQ(points.size(), 4u) << rb->name() << ": a box on the floor touches at its four corners";
        for (const ContactPoint& p : points) EXPECT_NEAR(p.point.y, 0.f, 0.05f) << rb->name();
    }
}

// The same when, in that frame, a body leaves the world and Bullet's list of manifolds closes
// up (the last manifold takes the freed place).
TEST_F(PhysicsTest, AHandlerAddedAsAnotherBodyLeavesGetsAStay) {
    Floor();
    Rigidbody* leaving = Crate("Leaving", {-4, 0.5f, 0});
    Crate("Staying", {0, 0.5f, 0});
    Rigidbody* last = Crate("Last", {4, 0.5f, 0});
    // Five steps are only 0.1 s: enough to create the floor pairs, too short for the crates to
    // fall asleep. A sleeping crate would send no stay and the check at the end would fail for
    // another reason.
    Steps(5);
    ASSERT_FALSE(last->IsSleeping());
    // The removal and the new handler must fall between the same two steps. The crate that gets
    // the handler was created last, so its contact data is the likely one to be moved into the
    // freed place.
    leaving->gameObject()->SetActive(false);
    auto* rec = last->gameObject()->AddComponent<Recorder>();
    Steps(1);
    EXPECT_EQ(rec->Count("CollisionEnter", "Floor"), 0);
    EXPECT_EQ(rec->Count("CollisionStay", "Floor"), 1);
}

// Which objects handle contacts is remembered between steps: a handler added, removed or
// switched off in play is noticed on the next step, on the collider's object and on its body's.
TEST_F(PhysicsTest, ContactHandlersAddedOrRemovedInPlayAreNoticed) {
    StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* unit = Make("Unit", {0, 0, 0});
    unit->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* sensor = GameObject::Create("Sensor", unit);
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Steps(3); // the pair is staying, with nobody listening
    auto* onSensor = sensor->AddComponent<Recorder>();
    // A recorder added to a pair that is already staying hears one stay per step from the next
    // step on, here two, with no enter for the time it missed.
    Steps(2);
    EXPECT_EQ(onSensor->Count("TriggerStay", "Zone"), 2);
    auto* onUnit = unit->AddComponent<Recorder>();
    Steps(2);
    EXPECT_EQ(onUnit->Count("TriggerStay", "Zone"), 2) << "the body's object receives its child's contacts";
    EXPECT_EQ(onSensor->Count("TriggerStay", "Zone"), 4);

    // Removing the sensor's recorder must not cut off the unit's, which goes on from 2 stays to 4.
    Destroy(onSensor);
    Steps(2);
    EXPECT_EQ(onUnit->Count("TriggerStay", "Zone"), 4);
    // Both switches happen with no step between them, so the world never sees the sensor missing
    // at a step. The pair must still be dropped and begin again with an enter.
    sensor->SetActive(false);
    sensor->SetActive(true);
    Steps(2);
    EXPECT_EQ(onUnit->Count("TriggerEnter", "Zone"), 1) << "switched off and on: the pair starts again";
    const size_t before = onUnit->events.size();
    unit->GetComponent<Rigidbody>()->SetEnabled(false); // the sensor becomes a static trigger: no pair
    Steps(2);
    // The event count must not change at all, so the lost pair gives neither further stays nor an
    // exit.
    EXPECT_EQ(onUnit->events.size(), before) << "a static sensor's contacts are no longer the unit's";
}

TEST_F(PhysicsTest, LayerMatrixFiltersPairs) {
    Project& project = engine->project();
    const int ground = project.NameToLayer("Ground"), blocks = project.NameToLayer("Blocks");
    // The rest of the test depends on the project's layer table keeping these two apart, so it
    // stops here if that data changes.
    ASSERT_FALSE(project.LayersCollide(ground, blocks));
    Floor(ground);
    Rigidbody* block = Crate("Block", {0, 2, 0}, blocks);
    Rigidbody* other = Crate("Other", {5, 2, 0}, 0);
    Step(1.5);
    EXPECT_LT(block->transform()->position().y, -2.f) << "Blocks fall through Ground";
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.03f);

    Physics::IgnoreLayerCollision(0, ground);
    // The layers are asked for in the opposite order to the call above, because the setting
    // belongs to the pair and has no direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ground, 0));
    // The crate has come to rest and may be asleep. A sleeping body does not fall even when its
    // support stops counting, so it has to be woken.
    other->WakeUp();
    Step(1);
    EXPECT_LT(other->transform()->position().y, 0.f) << "ignoring the pair lets it drop";

    // Passing false turns the collision between the two layers back on, which the last part needs
    // because the block now joins layer 0.
    Physics::IgnoreLayerCollision(0, ground, false);
    block->gameObject()->SetLayer(0);
    block->transform()->SetPosition({0, 2, 0});
    // The block has been falling for about 2.5 s, so its speed is cleared to let it drop from 2 m
    // as if newly placed.
    block->SetVelocity({0, 0, 0});
    Step(2);
    EXPECT_NEAR(block->transform()->position().y, 0.5f, 0.03f) << "a changed layer is noticed";
}

} // namespace
} // namespace physics_test
