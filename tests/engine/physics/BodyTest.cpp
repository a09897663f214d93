// Rigid bodies: falling and resting, forces, constraints, kinematic motion, compound shapes.

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, SphereFallsOntoFloorAndRests) {
    Floor();
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    Step(0.3);
    // After 0.3 s of free fall the ball has dropped about 0.5 * 9.81 * 0.09 = 0.44 m and moves at
    // about 2.9 m/s, so both limits leave room for the stepping error.
    EXPECT_LT(ball->transform()->position().y, 3.f - 0.3f) << "gravity pulls the ball down";
    EXPECT_LT(ball->velocity().y, -2.f);
    Step(3);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.f, 0.05f);
    EXPECT_EQ(rec->Count("CollisionEnter", "Floor"), 1);
    EXPECT_EQ(rec->Count("CollisionExit"), 0);
    ASSERT_FALSE(rec->firstContacts.empty());
    EXPECT_NEAR(rec->firstContacts[0].normal.y, 1.f, 1e-3f) << "normal points from the floor to the ball";
    EXPECT_NEAR(rec->firstContacts[0].point.y, 0.f, 0.1f);
    EXPECT_NEAR(rec->firstContacts[0].point.x, 0.f, 1e-3f);
    ASSERT_FALSE(rec->collisions.empty());
    // The velocity is the other body's relative to the recorder's own, hence positive y for a
    // floor that stands still. A 2.5 m drop ends at about sqrt(2 * 9.81 * 2.5) = 7 m/s.
    EXPECT_GT(rec->collisions[0].relativeVelocity().y, 5.f) << "the floor rises towards the falling ball";
}

TEST_F(PhysicsTest, ForceModesGiveTheirVelocityAfterOneStep) {
    struct Case {
        ForceMode mode;
        float expected; // m/s along x, for (10, 0, 0) on a 2 kg body over one 0.02 s step
    };
    // Force and Impulse are divided by the mass, the other two are not; Force and Acceleration are
    // multiplied by the step time. The results are 0.1, 0.2, 5 and 10 m/s.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        Rigidbody* rb = Ball("Ball", {0, 0, 0});
        rb->SetMass(2);
        rb->SetUseGravity(false);
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "a force lasts one step only";
        // Each case puts its ball at the origin, so the old one must be gone at once or the next
        // would start inside it.
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(PhysicsTest, FrozenAxesStayPut) {
    Floor();
    Rigidbody* rb = Crate("Crate", {0, 0.5f, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetUseGravity(true);
    Steps(2);
    rb->AddForce({3, 8, 0}, ForceMode::VelocityChange);
    rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity().y, 0.f) << "the frozen component is dropped at once";
    Step(0.5);
    const Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_GT(p.x, 0.5f);
    // The absolute value is needed because q and -q are the same rotation; a w of 1 or -1 both
    // mean no turn.
    EXPECT_NEAR(std::abs(rb->transform()->rotation().w), 1.f, 1e-5f);

    rb->SetConstraints(RigidbodyConstraints::None);
    rb->SetVelocity({0, 5, 0});
    Step(0.1);
    EXPECT_GT(rb->transform()->position().y, 0.6f) << "unfreezing lets it move on that axis";
}

TEST_F(PhysicsTest, GravitySettingsApply) {
    Rigidbody* floating = Ball("Floating", {0, 10, 0});
    floating->SetUseGravity(false);
    Rigidbody* falling = Ball("Falling", {5, 10, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    // Gravity is changed after both bodies exist, so the new value has to reach bodies already in
    // the world. Ten steps of 0.02 s at -20 give -4 m/s.
    Physics::SetGravity({0, -20, 0});
    Steps(10);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.f);
    EXPECT_NEAR(falling->velocity().y, -20.f * 0.2f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rigidbody* mover = Crate("Mover", {-3, 0.5f, 0});
    mover->SetIsKinematic(true);
    mover->SetUseGravity(false);
    Rigidbody* pushed = Crate("Pushed", {0, 0.5f, 0});
    pushed->SetUseGravity(false);
    Steps(150); // long enough for the pushed body to fall asleep if it could
    // Sixty moves of 0.05 m carry the mover from x = -3 to 0. Its front face then stands at 0.5,
    // so the pushed crate, also 1 m wide, must have its centre near 1 or beyond.
    for (int i = 0; i < 60; ++i) {
        mover->transform()->SetPosition(mover->transform()->position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(mover->transform()->position().x, 0.f, 1e-4f) << "the game's moves are not overridden";
    EXPECT_GT(pushed->transform()->position().x, 0.9f) << "the kinematic body pushed it along";
}

TEST_F(PhysicsTest, AKinematicBodyReleasedStartsAtRest) {
    Rigidbody* walker = Crate("Walker", {0, 5, 0});
    walker->SetIsKinematic(true);
    walker->SetUseGravity(false);
    // Moving 0.2 m per 0.02 s step amounts to 10 m/s. If that speed survived the switch to
    // dynamic, the body would drift about 2 m during the ten steps after release.
    for (int i = 0; i < 20; ++i) { // walked by its transform, as the rivals are
        walker->transform()->SetPosition(walker->transform()->position() + Vector3(0.2f, 0, 0));
        Steps(1);
    }
    walker->SetIsKinematic(false);
    walker->SetUseGravity(true);
    const float x = walker->transform()->position().x;
    Steps(10);
    EXPECT_NEAR(walker->transform()->position().x, x, 1e-3f) << "drops straight down, no drift";
    EXPECT_LT(walker->transform()->position().y, 5.f);
}

TEST_F(PhysicsTest, MovePositionOfAKinematicBodyLandsAfterTheStep) {
    Rigidbody* rb = Crate("Mover", {0, 0, 0});
    rb->SetIsKinematic(true);
    Steps(1);
    // MovePosition only records a target that the next step applies, unlike SetPosition on the
    // transform, which shows at once.
    rb->MovePosition({1, 2, 3});
    EXPECT_EQ(rb->transform()->position(), Vector3(0)) << "nothing moves before the step";
    Steps(1);
    EXPECT_NEAR(glm::length(rb->transform()->position() - Vector3(1, 2, 3)), 0.f, 1e-5f);
}

TEST_F(PhysicsTest, DynamicBodyTeleportedByCodeKeepsItsVelocity) {
    Rigidbody* rb = Ball("Ball", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->transform()->SetPosition({10, 0, 0});
    Steps(1);
    // The step starts from the new place and adds 1 m/s * 0.02 s = 0.02 m. The 10 m jump must not
    // be taken for motion, or the velocity would no longer be 1.
    EXPECT_NEAR(rb->transform()->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
}

TEST_F(PhysicsTest, ChildCollidersFormOneCompoundBodyWithScaleApplied) {
    Floor();
    GameObject* root = Make("Dumbbell", {0, 3, 0});
    for (float x : {-1.f, 1.f}) {
        GameObject* end = GameObject::Create("End", root);
        end->transform()->SetLocalPosition({x, 0, 0});
        end->transform()->SetLocalScale({2, 2, 2});
        end->AddComponent<SphereCollider>()->SetRadius(0.25f); // 0.5 once scaled
    }
    // The body is added after its child colliders exist, so it has to collect those already below
    // it.
    auto* rb = root->AddComponent<Rigidbody>();
    auto* rec = root->AddComponent<Recorder>();
    EXPECT_NEAR(glm::length(rb->centerOfMass()), 0.f, 1e-5f) << "automatic: between the two ends";
    Step(3);
    // A height of 0.5 proves that the scale reached the shapes: with the raw radius of 0.25 the
    // root would come to rest at 0.25.
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f) << "rests on both scaled spheres";
    EXPECT_NEAR(root->transform()->position().x, 0.f, 0.01f);
    EXPECT_EQ(rec->Count("CollisionEnter", "Floor"), 2) << "one contact pair per child collider";
    EXPECT_EQ(root->transform()->GetChild(0)->GetComponent<SphereCollider>()->attachedRigidbody(), rb);

    rb->SetCenterOfMass({1, 0, 0});
    // The centre of mass is set in local space. The dumbbell landed level and is unscaled at its
    // root, so the same offset holds in world space.
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - (root->transform()->position() + Vector3(1, 0, 0))), 0.f, 1e-4f);
}

TEST_F(PhysicsTest, SleepAndWakeUp) {
    Rigidbody* rb = Ball("Ball", {0, 5, 0});
    Steps(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    const float y = rb->transform()->position().y;
    Steps(5);
    EXPECT_EQ(rb->transform()->position().y, y);
    rb->WakeUp();
    Steps(5);
    EXPECT_FALSE(rb->IsSleeping());
    // Five steps of 0.02 s from rest fall about 0.05 m, enough to pass below 4.99.
    EXPECT_LT(rb->transform()->position().y, 4.99f);
}

} // namespace
} // namespace physics_test
