/*
 * Drives the joystick kinds on a canvas with simulated pointer, key and stick input, and checks
 * the direction they report and where their background and handle go. Input is set first and takes
 * effect in the next frame, so a check comes after Frames. A drag is measured in screen pixels
 * against a radius of half the background's width times the canvas scale. Keys and stick steer
 * through the same Horizontal and Vertical values as the pointer, but only they get a tiny
 * non-zero value on the idle axis.
 */
#include "UiTestSupport.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/DynamicJoystick.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "engine/ui/Image.hpp"

using namespace engine;
using ui_test::Layout;

namespace {

class JoystickTest : public ui_test::UiTest {
protected:
    // A joystick whose area is `area`, with a 200 x 200 background and a 100 x 100 handle.
    template <class T>
    T* MakeJoystick(const Layout& area, Vector2 backgroundAt = {0, 0}) {
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = MakeRect(canvas->gameObject(), area, "Joystick");
        // The Image lets the pointer hit the whole area, while its clear colour keeps it
        // invisible.
        rt->gameObject()->AddComponent<Image>()->color = Color::Clear();
        auto* j = rt->gameObject()->AddComponent<T>();
        // The 200-unit width makes the radius 100 units. The handle is a child of the background
        // and so moves along with it.
        j->background = MakeRect(rt->gameObject(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, backgroundAt, {200, 200}}, "Background");
        j->handle = MakeRect(j->background->gameObject(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}}, "Handle");
        // Both rects must be assigned before this frame, because Start runs in it.
        Frames(1); // Start
        return j;
    }
    void Drag(Vector2 p) {
        Input::source().PointerMove(p);
        Frames(1);
    }
    // Anchored to all four edges with no size added, so the joystick's area is the whole screen.
    static constexpr Layout kFullScreen{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}};
};

TEST_F(JoystickTest, FloatingKindAppearsAtThePressAndHidesOnRelease) {
    Input::source().SetScreen(540, 960); // canvas scale 0.5: the 100-unit radius is 50 px
    auto* j = MakeJoystick<FloatingJoystick>({{0, 0}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 0}}); // lower half
    GameObject* bg = j->background->gameObject();
    EXPECT_FALSE(bg->activeSelf());

    // Screen y grows upwards, so on a 960 px high screen 800 lies above the area, which ends at
    // 480.
    Input::source().PointerDown({270, 800}); // upper half: not the joystick's area
    Frames(1);
    EXPECT_FALSE(bg->activeSelf());
    Input::source().PointerUp({270, 800});
    Frames(1);

    Input::source().PointerDown({150, 200});
    Frames(1);
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_EQ(Vector2(bg->transform()->position()), Vector2(150, 200));
    EXPECT_EQ(j->Direction(), Vector2(0, 0));

    // 25 px of the 50 px radius is 0.5. The handle's position is in canvas units, so there it
    // shows as 50 of 100.
    Drag({175, 200});
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5f);
    EXPECT_EQ(j->Vertical(), 0.f); // pointer values are never nudged
    EXPECT_NEAR(j->handle->anchoredPosition().x, 50.f, 1e-3f);

    // 150 px down is three radii. The length is cut but the direction is kept.
    Drag({150, 50}); // far past the radius: cut to length 1
    EXPECT_NEAR(j->Vertical(), -1.f, 1e-5f);
    EXPECT_NEAR(glm::length(j->Direction()), 1.f, 1e-5f);

    Input::source().PointerUp({150, 50});
    Frames(1);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(j->Direction(), Vector2(0, 0));
}

TEST_F(JoystickTest, DeadZoneSnappingAndAxisOptions) {
    struct Case {
        const char* name;
        float deadZone;
        bool snapX, snapY;
        AxisOptions axes;
        Vector2 drag; // pixels from the centre; the radius is 100 px
        Vector2 expected;
    };
    // (10, 0) is 0.1 of the radius, inside the zone of 0.2. (30, 40) has length 0.5 and passes
    // unchanged, not rescaled to start from the zone's edge. Snapping turns each axis into -1, 0
    // or 1 and drops the weaker one when the drag leans clearly to one side, so (60, 20) gives (1,
    // 0) while (30, 30) keeps both.
    const Case cases[] = {
        {"inside the dead zone", 0.2f, false, false, AxisOptions::Both, {10, 0}, {0, 0}},
        {"past the dead zone", 0.2f, false, false, AxisOptions::Both, {30, 40}, {0.3f, 0.4f}},
        {"snapped, mostly sideways", 0, true, true, AxisOptions::Both, {60, 20}, {1, 0}},
        {"snapped, diagonal", 0, true, true, AxisOptions::Both, {30, 30}, {1, 1}},
        {"snapped, mostly down", 0, true, true, AxisOptions::Both, {-20, -60}, {0, -1}},
        {"only horizontal", 0, false, false, AxisOptions::Horizontal, {50, 50}, {0.5f, 0}},
        {"only vertical, snapped", 0, false, true, AxisOptions::Vertical, {50, -30}, {0, -1}},
    };
    // One joystick serves all cases, so each sets all four options before its press and lets go at
    // the end.
    auto* j = MakeJoystick<Joystick>(kFullScreen);
    const Vector2 centre(540, 960);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        j->deadZone = c.deadZone;
        j->snapX = c.snapX;
        j->snapY = c.snapY;
        j->axisOptions = c.axes;
        Input::source().PointerDown(centre);
        Frames(1);
        Drag(centre + c.drag);
        EXPECT_NEAR(j->Horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(j->Vertical(), c.expected.y, 1e-5f);
        Input::source().PointerUp(centre + c.drag);
        Frames(1);
        EXPECT_EQ(j->Direction(), Vector2(0, 0));
    }
}

TEST_F(JoystickTest, DynamicKindFollowsThePointerPastItsRange) {
    auto* j = MakeJoystick<DynamicJoystick>(kFullScreen);
    Input::source().PointerDown({300, 400});
    Frames(1);
    // 300 px is three times the 100 px radius, so the background is pulled 200 px, from 300 to
    // 500.
    Drag({600, 400}); // three radii out: the background moves two radii after it
    EXPECT_NEAR(j->background->transform()->position().x, 500.f, 1e-3f);
    EXPECT_NEAR(j->Horizontal(), 1.f, 1e-5f);
    // Measured from the new centre this is 50 px, hence 0.5. From the old centre it would still be
    // cut to 1.
    Drag({550, 400}); // back inside the moved range
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5f);
}

// The game's movement moves only while both values are non-zero.
bool Moves(const Joystick& j) { return j.Horizontal() != 0 && j.Vertical() != 0; }

TEST_F(JoystickTest, KeysAndStickSteerThroughTheSameValues) {
    auto* j = MakeJoystick<FloatingJoystick>(kFullScreen);
    // A plain (1, 0) would fail Moves, so the idle axis gets kAxisEpsilon.
    Input::source().PressKey(KeyCode::D);
    Frames(1);
    EXPECT_TRUE(Moves(*j));
    EXPECT_GT(j->Horizontal(), 0.f);
    EXPECT_EQ(j->Vertical(), Joystick::kAxisEpsilon); // straight right, still moving
    // The value grows over several frames; the first one only has to be above zero.
    Frames(10);
    EXPECT_EQ(j->Horizontal(), 1.f);

    Input::source().PressKey(KeyCode::UpArrow); // the direction sweeps round to the diagonal
    Frames(1);
    EXPECT_LT(j->Horizontal(), 1.f);
    EXPECT_GT(j->Vertical(), Joystick::kAxisEpsilon);
    EXPECT_LT(j->Vertical(), 0.7f);
    Frames(20);
    // The diagonal has length 1 like the straight directions, so each axis is 1 / sqrt(2).
    EXPECT_NEAR(j->Horizontal(), 0.70711f, 1e-4f);
    EXPECT_NEAR(j->Vertical(), 0.70711f, 1e-4f);

    j->snapX = j->snapY = true;
    Input::source().ReleaseKey(KeyCode::UpArrow);
    Frames(20);
    EXPECT_EQ(j->Horizontal(), 1.f);
    EXPECT_EQ(j->Vertical(), Joystick::kAxisEpsilon); // the nudge comes after snapping
    j->snapX = j->snapY = false;

    Input::source().ReleaseKey(KeyCode::D);
    Frames(1);
    EXPECT_EQ(j->Direction(), Vector2(0, 0)); // release stops at once

    Input::source().SetLeftStick({0, -1});
    Frames(20);
    EXPECT_EQ(j->Vertical(), -1.f);
    EXPECT_EQ(j->Horizontal(), Joystick::kAxisEpsilon);
    // A single frame is enough: centring the stick stops at once, as releasing the key does.
    Input::source().SetLeftStick({0, 0});
    Frames(1);
    EXPECT_FALSE(Moves(*j));
}

TEST_F(JoystickTest, APointerDragTakesOverFromTheKeys) {
    auto* j = MakeJoystick<FloatingJoystick>(kFullScreen);
    Input::source().PressKey(KeyCode::W);
    Frames(20);
    EXPECT_EQ(j->Vertical(), 1.f);
    Input::source().PointerDown({500, 500});
    Frames(1);
    Drag({550, 500});
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5f);
    // Exactly 0, so neither the held W nor the nudge mixes into a pointer drag.
    EXPECT_EQ(j->Vertical(), 0.f);
    Input::source().PointerUp({550, 500});
    Frames(1);
    // Only one frame has passed since the release, so the value is still growing and is not
    // compared with 1.
    EXPECT_GT(j->Vertical(), 0.f); // the held key steers again
}

} // namespace
