#pragma once
// The game-facing input state of the current frame, as computed in the frame-begin phase from
// the InputSource (see InputSystem). Edges (Down/Up) hold for the whole frame, FixedUpdate
// included, and are gone the next frame. Main thread only.
//
// Coordinates: screen pixels, origin at the bottom-left corner, y up, the same as Camera's
// screen points; the game's pointer code relies on it when it compares pointer moves.

#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

class InputSource;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Button 0 is the primary pointer: the left mouse button or the first finger down.
    // Buttons 1 and 2 are the right and middle mouse buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer's position in pixels (z is 0): the mouse, or the primary touch.
    static Vector3 mousePosition();

    // Fingers on the screen this frame, in the order they went down. A finger that lifts is
    // listed once more with phase Ended (in the next frame when it also went down this frame).
    static int touchCount();
    static Touch GetTouch(int index); // a default Touch for an index out of range

    // The gamepad's left stick, -1..1 per axis, y up, with a small radial dead zone removed
    // (values inside it read 0; outside it are rescaled to start from 0).
    static Vector2 GetGamepadLeftStick();
    static bool gamepadConnected();

    // Where the app and tests feed input (the running engine's input system's source).
    static InputSource& source();

    static constexpr float kStickDeadZone = 0.15f;
};

// The screen (window drawable) in pixels. Set through InputSource::SetScreen; a headless run
// keeps the portrait reference size 1080 x 1920.
class Screen {
public:
    static int width;
    static int height;
    static float dpi;
    static void Reset(); // back to 1080 x 1920 at 160 dpi
};

} // namespace engine
