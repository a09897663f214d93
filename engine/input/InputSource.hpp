#pragma once
// InputSource: where raw input enters the engine. The app feeds it from SDL events
// (FeedSdlEvent); tests and the autoplay bot call its methods directly. Calls are queued in
// order and applied by the input system at the start of the next frame, so a press and a
// release fed between two frames still give that frame one Down and one Up edge.
//
// Positions are screen pixels with the origin at the bottom-left corner and y growing upwards
// (the window's top row is y = Screen::height).

#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

#include <utility>
#include <vector>

namespace engine {

class InputSource {
public:
    // Mouse buttons: 0 left, 1 right, 2 middle. Touches are told apart by finger id (>= 0).
    static constexpr int kMouseButtons = 3;

    void PressKey(KeyCode key) { Push({Kind::KeyDown, static_cast<int>(key), {}}); }
    void ReleaseKey(KeyCode key) { Push({Kind::KeyUp, static_cast<int>(key), {}}); }

    void MouseDown(int button, Vector2 position) { Push({Kind::MouseDown, button, position}); }
    void MouseUp(int button, Vector2 position) { Push({Kind::MouseUp, button, position}); }
    void MouseMove(Vector2 position) { Push({Kind::MouseMove, 0, position}); }

    void TouchDown(int finger, Vector2 position) { Push({Kind::TouchDown, finger, position}); }
    void TouchMove(int finger, Vector2 position) { Push({Kind::TouchMove, finger, position}); }
    void TouchUp(int finger, Vector2 position) { Push({Kind::TouchUp, finger, position}); }

    // The primary pointer as a bot or test drives it: the left mouse button.
    void PointerDown(Vector2 position) { MouseDown(0, position); }
    void PointerMove(Vector2 position) { MouseMove(position); }
    void PointerUp(Vector2 position) { MouseUp(0, position); }

    // The gamepad's left stick, each axis -1..1, y up. Applied at the next frame like the rest.
    void SetLeftStick(Vector2 value) { Push({Kind::Stick, 0, value}); }
    void SetGamepadConnected(bool connected) { Push({Kind::Gamepad, connected ? 1 : 0, {}}); }

    // The drawable size in pixels and the screen's dots per inch; takes effect at once (it is
    // state, not an event), so layout code can read Screen right after the app resizes.
    void SetScreen(int width, int height, float dpi = 160.f);

    // Window coordinates (as SDL reports the mouse) times this give drawable pixels; the app
    // sets it on high-density displays.
    Vector2 windowToPixels{1.f, 1.f};

    // ---- read by the input system ----
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, Stick, Gamepad };
    struct Event {
        Kind kind;
        int code;       // key, mouse button, finger id, or a flag
        Vector2 value;  // position in pixels, or stick value
    };
    // Hands the queued events over in `into` (its old contents dropped) and empties the queue;
    // the two buffers trade places, so neither allocates once both have grown.
    void TakeEvents(std::vector<Event>& into) {
        into.clear();
        into.swap(m_events);
    }

private:
    void Push(Event e) { m_events.push_back(e); }
    std::vector<Event> m_events;
};

} // namespace engine
