/*
 * Turns the queued raw events into one frame's input state. FrameBegin clears the last frame's
 * edges, ages the touches, applies the events in order and then publishes the touch list. Held
 * state carries over between frames, while the Down and Up flags last for one. The primary pointer
 * merges the left mouse button with one chosen finger, which ApplyTouch tracks.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>

namespace engine {

// Screen is static and outlives an engine, so each new input system starts again from the
// reference size.
InputSystem::InputSystem() { Screen::Reset(); }

void InputSystem::FrameBegin() {
    keysDown.reset();
    keysUp.reset();
    for (auto& b : mouse) b.down = b.up = false;
    primary.down = primary.up = false;

    // Fingers lifted last frame are gone now; fingers that went down and up in one frame
    // report their end in this one.
    std::erase_if(m_touches, [](const TouchState& t) { return t.touch.phase == TouchPhase::Ended; });
    for (auto& t : m_touches) {
        t.frameStart = t.touch.position;
        t.beganThisFrame = false;
        // A tap that goes down and up within frame 1 is listed as Began in frame 1, Ended in frame
        // 2, and is erased in frame 3.
        if (t.endNextFrame) {
            t.endNextFrame = false;
            t.touch.phase = TouchPhase::Ended;
        }
    }

    m_source.TakeEvents(m_frameEvents);
    for (const auto& e : m_frameEvents) {
        // Compared around each event rather than once per frame, so a press and release in the
        // same batch still set both edges. As the two sources are merged, lifting the finger while
        // the left button is held gives no Up.
        const bool primaryBefore = m_mouseLeft || m_primaryTouchHeld;
        switch (e.kind) {
        case InputSource::Kind::KeyDown:
        case InputSource::Kind::KeyUp: {
            if (e.code <= 0 || e.code >= static_cast<int>(kKeyCodeCount)) break;
            const bool press = e.kind == InputSource::Kind::KeyDown;
            // A press of a key already held (a key repeat) is not a new edge.
            if (press && !keysHeld[e.code]) keysDown[e.code] = true;
            if (!press && keysHeld[e.code]) keysUp[e.code] = true;
            keysHeld[e.code] = press;
            break;
        }
        case InputSource::Kind::MouseDown:
        case InputSource::Kind::MouseUp: {
            pointerPosition = e.value;
            if (e.code < 0 || e.code >= InputSource::kMouseButtons) break;
            const bool press = e.kind == InputSource::Kind::MouseDown;
            Buttons& b = mouse[e.code];
            // Only a change of state makes an edge; a repeated press or a stray release is
            // ignored.
            if (press && !b.held) b.down = true;
            if (!press && b.held) b.up = true;
            b.held = press;
            if (e.code == 0) m_mouseLeft = press;
            break;
        }
        case InputSource::Kind::MouseMove: pointerPosition = e.value; break;
        case InputSource::Kind::TouchDown:
        case InputSource::Kind::TouchMove:
        case InputSource::Kind::TouchUp: ApplyTouch(e); break;
        case InputSource::Kind::Stick: leftStick = e.value; break;
        case InputSource::Kind::Gamepad:
            gamepad = e.code != 0;
            // Without this the last stick value would persist after a disconnect.
            if (!gamepad) leftStick = Vector2(0);
            break;
        }
        const bool primaryAfter = m_mouseLeft || m_primaryTouchHeld;
        if (!primaryBefore && primaryAfter) primary.down = true;
        if (primaryBefore && !primaryAfter) primary.up = true;
    }
    primary.held = m_mouseLeft || m_primaryTouchHeld;

    touches.clear();
    for (auto& t : m_touches) {
        // Compares with the position at the start of the frame, so a finger that moves away and
        // back within one frame is Stationary with a zero delta.
        if (!t.beganThisFrame && t.touch.phase != TouchPhase::Ended)
            t.touch.phase = t.touch.position != t.frameStart ? TouchPhase::Moved : TouchPhase::Stationary;
        t.touch.deltaPosition = t.touch.position - t.frameStart;
        touches.push_back(t.touch);
    }
}

void InputSystem::ApplyTouch(const InputSource::Event& e) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const TouchState& t) {
        // Skips contacts that have already lifted, so a finger id used again in the same frame
        // starts a new entry beside the ending one.
        return t.touch.fingerId == e.code && t.touch.phase != TouchPhase::Ended && !t.endNextFrame;
    });
    const bool isPrimary = e.code == m_primaryFinger;
    switch (e.kind) {
    case InputSource::Kind::TouchDown:
        if (it != m_touches.end()) return; // already down
        m_touches.push_back({Touch{e.code, e.value, Vector2(0), TouchPhase::Began}, e.value, false, true});
        // The first finger down becomes primary and stays so until it lifts. Fingers still down
        // are not promoted then; the next new touch takes the role.
        if (m_primaryFinger < 0) {
            m_primaryFinger = e.code;
            m_primaryTouchHeld = true;
            pointerPosition = e.value;
        }
        break;
    case InputSource::Kind::TouchMove:
        if (it == m_touches.end()) return;
        it->touch.position = e.value;
        if (isPrimary) pointerPosition = e.value;
        break;
    case InputSource::Kind::TouchUp:
        if (it == m_touches.end()) return;
        it->touch.position = e.value;
        if (it->beganThisFrame) it->endNextFrame = true;
        else it->touch.phase = TouchPhase::Ended;
        if (isPrimary) {
            pointerPosition = e.value;
            m_primaryFinger = -1;
            m_primaryTouchHeld = false;
        }
        break;
    default: break;
    }
}

} // namespace engine
