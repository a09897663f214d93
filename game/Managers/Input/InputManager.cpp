/*
 * Samples the pointer once per frame, settles the hold state from the press and release edges,
 * then raises the drag measured from lastMousePosition. Awake has to scale sensitivity before the
 * first Update, which multiplies pixel differences by it directly.
 */
#include "game/Managers/Input/InputManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "game/Managers/Events/EventRunner.hpp"

namespace Kestrun::Managers {

void InputManager::Awake() {
    if (engine::Screen::width > 0) {
        sensitivity /= static_cast<float>(engine::Screen::width);
    } else {
        engine::Debug::LogError("InputManager: the screen reports a width of " +
                                std::to_string(engine::Screen::width) +
                                " pixels; the sensitivity is left per pixel as set");
    }
}

void InputManager::DeactivateInput() {
    // Only a new press sets pointerActive again, so a finger kept down raises no further drags.
    axisArgs.Reset();
    pointerActive = false;
}

void InputManager::Update() {
    const engine::Vector3 position = engine::Input::mousePosition();
    const bool down = engine::Input::GetMouseButtonDown(0);
    const bool up = engine::Input::GetMouseButtonUp(0);
    if (down) {
        // Without this, the first drag would be measured from last frame's position and jump when
        // a touch lands elsewhere.
        lastMousePosition = position;
        pointerActive = true;
        Events::Vector3Args args(position);
        Events::EventRunner::HoldStart(&args);
    } else if (up) {
        pointerActive = false;
        Events::Vector3Args args(position);
        Events::EventRunner::HoldFinish(&args);
    }
    // Tested after the notices, because a HoldStart listener may have called DeactivateInput,
    // which then suppresses this frame's drag.
    if (pointerActive) {
        axisArgs.x = sensitivity * (position.x - lastMousePosition.x);
        axisArgs.y = sensitivity * (position.y - lastMousePosition.y);
        Events::EventRunner::Stationary(&axisArgs);
    }
    // A tap that went down and up within this frame: its release ends the hold here, after
    // the hold's one drag, instead of leaving it held with nothing on the screen.
    if (down && up && pointerActive) {
        pointerActive = false;
        Events::Vector3Args args(position);
        Events::EventRunner::HoldFinish(&args);
    }
    lastMousePosition = position;
}

} // namespace Kestrun::Managers

using Kestrun::Managers::InputManager;
BY_COMPONENT(InputManager)
