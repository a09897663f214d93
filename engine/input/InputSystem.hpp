#pragma once
// The input system: at frame begin it applies the events queued on its InputSource and
// computes this frame's key, button and touch edges, which Input reads. Created on first use
// of Input (or by the app, to feed it); runs before the UI event system.

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"

#include <bitset>
#include <vector>

namespace engine {

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    void FrameBegin() override;
    int Order() const override { return -100; }

    InputSource& source() { return m_source; }

    // ---- this frame's state (read through Input) ----
    struct Buttons {
        bool held = false, down = false, up = false;
    };
    std::bitset<kKeyCodeCount> keysHeld, keysDown, keysUp;
    Buttons mouse[InputSource::kMouseButtons];
    Buttons primary; // button 0: left mouse or primary touch
    Vector2 pointerPosition{0};
    std::vector<Touch> touches;
    Vector2 leftStick{0};
    bool gamepad = false;

private:
    struct TouchState {
        Touch touch;
        Vector2 frameStart{0};
        bool endNextFrame = false; // lifted in the frame it went down
        bool beganThisFrame = false;
    };
    void ApplyTouch(const InputSource::Event& e);

    InputSource m_source;
    std::vector<InputSource::Event> m_frameEvents; // this frame's events (kept for its storage)
    std::vector<TouchState> m_touches;
    int m_primaryFinger = -1;
    bool m_mouseLeft = false, m_primaryTouchHeld = false;
};

} // namespace engine
