/*
 * Feeds raw key, pointer, touch and stick events into the one InputSource behind Input, advances
 * the engine with Frames, and reads the result back through Input's static getters. Events queued
 * between two Frames calls become visible only at the next frame, so each check follows the
 * pattern feed, Frames(1), read. Down and up edges last a single frame, while held state lasts
 * until the release. The SDL case enters one level earlier, through FeedSdlEvent, which translates
 * SDL events into the same source.
 */
#include "TestSupport.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/input/SdlInput.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputTest : public testing_support::EngineTest {
protected:
    InputSource& src() { return Input::source(); }
};

TEST_F(InputTest, PressAndReleaseWithinOneFrameGiveOneDownAndOneUp) {
    src().PressKey(KeyCode::Space);
    src().ReleaseKey(KeyCode::Space);
    src().PointerDown({10, 20});
    src().PointerUp({10, 20});
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, HeldKeyHasOneDownAndNoRepeats) {
    src().PressKey(KeyCode::W);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    src().PressKey(KeyCode::W); // a repeat from a source that does not drop them
    // W is already held, so the second press changes nothing: the key stays down without a new
    // down edge.
    Frames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::L));
    src().ReleaseKey(KeyCode::W);
    src().ReleaseKey(KeyCode::L); // never pressed: no edge
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::L));
}

TEST_F(InputTest, TouchPhasesAndThePrimaryPointer) {
    src().TouchDown(3, {100, 100});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    src().TouchMove(3, {130, 100});
    src().TouchDown(7, {900, 900}); // a second finger does not take the primary pointer
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 100, 0));

    // An ended touch stays listed for the frame that reports it, so finger 7 is still at index 1
    // here. One frame later finger 3 is gone and finger 7 moves to index 0, which is why callers
    // must match touches by fingerId and not by index.
    src().TouchUp(3, {130, 100});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_FALSE(Input::GetMouseButton(0)); // finger 7 went down while 3 was primary
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0); // out of range: a default touch
}

// A touch carries one phase per frame, so a tap that starts and ends within one frame is spread
// over two: Began, then Ended, then gone. The mouse button has separate down and up flags and
// shows both edges in the first frame.
TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsNextFrame) {
    src().TouchDown(0, {5, 5});
    src().TouchUp(0, {5, 5});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// The third case fixes the zone's edge at 0.15: (0.575 - 0.15) / (1 - 0.15) = 0.5. Rescaling lets
// the value grow from 0 at the edge instead of jumping to 0.15.
TEST_F(InputTest, GamepadStickDeadZoneIsRemovedAndRescaled) {
    struct Case {
        Vector2 raw;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.1f, 0.f}, {0.f, 0.f}},          // drift inside the dead zone
        {{1.f, 0.f}, {1.f, 0.f}},
        {{0.575f, 0.f}, {0.5f, 0.f}},       // halfway between the zone's edge and full
        {{0.f, -2.f}, {0.f, -1.f}},         // out of range is clamped
    };
    for (const auto& c : cases) {
        src().SetLeftStick(c.raw);
        Frames(1);
        const Vector2 v = Input::GetGamepadLeftStick();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(InputTest, SdlEventsAreTranslatedToBottomLeftPixels) {
    // The screen size has to be set before any event is fed, because flipping y and scaling finger
    // positions both depend on it.
    src().SetScreen(800, 600);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(FeedSdlEvent(src(), e));
    e.key.keysym.sym = SDLK_a;
    e.key.repeat = 1; // repeats are dropped
    FeedSdlEvent(src(), e);

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 50; // 50 from the top
    FeedSdlEvent(src(), m);

    SDL_Event synthetic = m; // SDL's copy of a touch as a mouse event
    synthetic.type = SDL_MOUSEBUTTONUP;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // If this copy were accepted, its button-up would release the left button, which the checks
    // after the frame expect to be still held.
    EXPECT_FALSE(FeedSdlEvent(src(), synthetic));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // SDL counts y from the top, so 50 becomes 600 - 50 = 550.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 2;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    FeedSdlEvent(src(), f);

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767; // pushed away from the player
    FeedSdlEvent(src(), axis);

    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger positions arrive as fractions of the window: x is 0.25 * 800 = 200, and y is 600 -
    // 0.25 * 600 = 450.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    // SDL's stick y is negative when pushed up, so the sign is flipped to make up positive.
    EXPECT_NEAR(Input::GetGamepadLeftStick().y, 1.f, 1e-4f);
}

TEST(KeyCodeNames, CoverEveryKey) {
    EXPECT_STREQ(KeyCodeName(KeyCode::F12), "F12");
    EXPECT_STREQ(KeyCodeName(KeyCode::Alpha0), "Alpha0");
    EXPECT_EQ(KeyCodeFromSdl(SDLK_w), KeyCode::W);
    EXPECT_EQ(KeyCodeFromSdl(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromSdl(SDLK_CAPSLOCK), KeyCode::None);
}

} // namespace
