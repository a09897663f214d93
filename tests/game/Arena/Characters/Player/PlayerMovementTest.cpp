// The player's movement, cameras and start sequence on a shipped arena, through the real loop.

#include "PlayerFixture.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Cameras/CameraManager.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <gmock/gmock.h>

using Kestrun::Managers::Events::EventRunner;

namespace {

class PlayerMovementTest : public playertest::ArenaTest {
protected:
    engine::Vector3 Velocity() { return Movement()->rb->velocity(); }
};

TEST_F(PlayerMovementTest, TheStickMovesTheCharacterOnlyAfterTheLevelStarts) {
    StartArena();
    // Waiting for the tap: the stick moves nothing and the character idles at once.
    Push(300, 300);
    Step();
    EXPECT_FALSE(Movement()->canMove());
    EXPECT_EQ(glm::length(Velocity()), 0.f);
    Release();
    Step();
    EXPECT_TRUE(Flag("Idle"));

    EventRunner::LevelStart();
    // The start sequence shows the joystick and hands it over; the clock runs.
    EXPECT_TRUE(SPManager::Find()->dynamicJoystick->gameObject()->activeSelf());
    EXPECT_EQ(Movement()->dynamicJoystick.get(), SPManager::Find()->dynamicJoystick.get());
    EXPECT_TRUE(Movement()->canMove());
    EXPECT_FLOAT_EQ(Movement()->speed, 30.f);
}

TEST_F(PlayerMovementTest, VelocityFromTheInvertedStick) {
    StartArena();
    EventRunner::LevelStart();
    ToOpenGround();

    // Up and right at 45 degrees: towards world -x and -z at speed / 5.
    Push(300, 300);
    Step();
    const engine::Vector3 v = Velocity();
    EXPECT_NEAR(v.x, -4.243f, 0.01f);
    EXPECT_NEAR(v.y, 0.f, 1e-4f);
    EXPECT_NEAR(v.z, -4.243f, 0.01f);
    EXPECT_TRUE(Flag("Run"));
    EXPECT_FLOAT_EQ(Movement()->idleCountdown(), 5.f);
    EXPECT_EQ(ActiveCamera(), 3);

    // Straight sideways (the pointer's v is exactly 0): this step changes nothing.
    Push(300, 0);
    Step();
    EXPECT_EQ(Movement()->dynamicJoystick->Vertical(), 0.f);
    EXPECT_NEAR(Velocity().x, -4.243f, 0.05f);
    EXPECT_NEAR(Velocity().z, -4.243f, 0.05f);
    EXPECT_EQ(ActiveCamera(), 3);

    // Released: stopped at the next step, neither flag for 5 s, then idle.
    Release();
    Step();
    EXPECT_EQ(glm::length(Velocity()), 0.f);
    EXPECT_FALSE(Flag("Run"));
    EXPECT_FALSE(Flag("Idle"));
    EXPECT_EQ(ActiveCamera(), 2);
    Seconds(4.8);
    EXPECT_FALSE(Flag("Idle"));
    Seconds(0.3);
    EXPECT_TRUE(Flag("Idle"));
}

TEST_F(PlayerMovementTest, TheCharacterGoesWhereTheStickPointsOnTheScreen) {
    StartArena();
    EventRunner::LevelStart();
    ToOpenGround();
    struct Case {
        float dx, dy;     // stick push, pixels, y up
        float sx, sy;     // expected sign of the motion on the screen
    };
    for (const Case c : {Case{2, 300, 0, 1}, Case{300, 2, 1, 0}, Case{-2, -300, 0, -1}}) {
        const engine::Vector3 p0 = Movement()->transform()->position();
        Push(c.dx, c.dy);
        Seconds(0.4);
        Release();
        const engine::Vector3 p1 = Movement()->transform()->position();
        const engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const engine::Vector3 d = cam->WorldToScreenPoint(p1) - cam->WorldToScreenPoint(p0);
        SCOPED_TRACE(testing::Message() << "push " << c.dx << "," << c.dy << " moved " << d.x << "," << d.y);
        if (c.sx != 0) EXPECT_GT(d.x * c.sx, 40.f);
        else EXPECT_LT(std::abs(d.x), std::abs(d.y) * 0.2f);
        if (c.sy != 0) EXPECT_GT(d.y * c.sy, 40.f);
        else EXPECT_LT(std::abs(d.y), std::abs(d.x) * 0.2f);
    }
}

TEST_F(PlayerMovementTest, NoFloorBelowDropsTheCharacterForGood) {
    StartArena();
    EventRunner::LevelStart();
    CharacterMovement* m = Movement();
    // The floor watch runs every 0.2 s: on floor nothing changes.
    Seconds(0.5);
    EXPECT_FALSE(m->falling());
    EXPECT_FALSE(m->rb->useGravity());

    m->transform()->SetPosition(engine::Vector3(200, 0, 0)); // far outside the arena and its water
    Seconds(0.21);
    EXPECT_TRUE(m->falling());
    EXPECT_TRUE(m->rb->useGravity());
    EXPECT_EQ(m->rb->constraints(), engine::RigidbodyConstraints::None);
    Seconds(0.5);
    EXPECT_LT(m->transform()->position().y, -0.5f);

    // Floor again below: the constraints come back, but it still ignores the stick.
    m->transform()->SetPosition(engine::Vector3(-8, 0.2f, 0));
    m->rb->SetVelocity(engine::Vector3(0));
    Seconds(0.25);
    EXPECT_TRUE(m->falling());
    Push(300, 300);
    Step();
    EXPECT_NEAR(m->rb->velocity().x, 0.f, 1e-3f);
    Release();

    // Only enabling the component again clears the fall.
    m->SetEnabled(false);
    m->SetEnabled(true);
    EXPECT_FALSE(m->falling());
    EXPECT_FALSE(m->rb->useGravity());
}

TEST_F(PlayerMovementTest, SpeedUpgradesForTheCharactersColourOnly) {
    StartArena();
    EventRunner::SpeedUpgrade(ColorType::Green);
    EXPECT_FLOAT_EQ(Movement()->speed, 30.f);
    Movement()->speed = 49.9f;
    EventRunner::SpeedUpgrade(ColorType::Orange);
    EXPECT_NEAR(Movement()->speed, 50.05f, 1e-4f);
    EventRunner::SpeedUpgrade(ColorType::Orange);
    EXPECT_NEAR(Movement()->speed, 50.05f, 1e-4f);
}

} // namespace
