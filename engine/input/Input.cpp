/*
 * Answers the game's input queries from the state that InputSystem computed at the start of the
 * frame. The query functions fetch the system through System() and fall back to false, zero or a
 * default Touch when no engine is running. Screen is plain static state beside it, written at once
 * by SetScreen rather than through the event queue.
 */
#include "engine/input/Input.hpp"

#include "engine/input/InputSystem.hpp"

namespace engine {

int Screen::width = 1080;
int Screen::height = 1920;
float Screen::dpi = 160.f;

void Screen::Reset() {
    width = 1080;
    height = 1920;
    dpi = 160.f;
}

void InputSource::SetScreen(int w, int h, float d) {
    // Sizes are kept at 1 or more, so a zero size, as from a minimised window, cannot cause a
    // division by zero in code that uses them.
    Screen::width = w > 0 ? w : 1;
    Screen::height = h > 0 ? h : 1;
    Screen::dpi = d > 0 ? d : 160.f;
}

namespace {
// The running engine's input system, started on first use; null without an engine.
InputSystem* System() {
    Engine* e = Engine::TryGet();
    return e ? &e->System<InputSystem>() : nullptr;
}
// Keeps None and out-of-range values from indexing the key sets.
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
const InputSystem::Buttons* ButtonsOf(int button) {
    InputSystem* s = System();
    if (!s || button < 0 || button >= InputSource::kMouseButtons) return nullptr;
    // Button 0 reads the merged pointer, so a finger counts as a left click; mouse[0] holds the
    // mouse alone.
    return button == 0 ? &s->primary : &s->mouse[button];
}
} // namespace

bool Input::GetKey(KeyCode key) {
    auto* s = System();
    return s && ValidKey(key) && s->keysHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = System();
    return s && ValidKey(key) && s->keysDown[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = System();
    return s && ValidKey(key) && s->keysUp[static_cast<size_t>(key)];
}
bool Input::anyKey() {
    auto* s = System();
    // The left button is covered by primary, which also counts the primary touch.
    return s && (s->keysHeld.any() || s->primary.held || s->mouse[1].held || s->mouse[2].held);
}
bool Input::anyKeyDown() {
    auto* s = System();
    return s && (s->keysDown.any() || s->primary.down || s->mouse[1].down || s->mouse[2].down);
}

bool Input::GetMouseButton(int button) {
    auto* b = ButtonsOf(button);
    return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
    auto* b = ButtonsOf(button);
    return b && b->down;
}
bool Input::GetMouseButtonUp(int button) {
    auto* b = ButtonsOf(button);
    return b && b->up;
}
Vector3 Input::mousePosition() {
    auto* s = System();
    return s ? Vector3(s->pointerPosition, 0.f) : Vector3(0);
}

int Input::touchCount() {
    auto* s = System();
    return s ? static_cast<int>(s->touches.size()) : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) return {};
    return s->touches[static_cast<size_t>(index)];
}

Vector2 Input::GetGamepadLeftStick() {
    auto* s = System();
    if (!s) return Vector2(0);
    Vector2 v = glm::clamp(s->leftStick, Vector2(-1), Vector2(1));
    const float m = glm::length(v);
    if (m <= kStickDeadZone) return Vector2(0);
    // Rescales what lies beyond the dead zone: a length of 0.575 gives (0.575 - 0.15) / 0.85 =
    // 0.5. The cap at 1 matters on diagonals, where (1, 1) has length 1.41 and comes out as about
    // (0.71, 0.71).
    const float scaled = std::min(1.f, (m - kStickDeadZone) / (1.f - kStickDeadZone));
    return v / m * scaled;
}
bool Input::gamepadConnected() {
    auto* s = System();
    return s && s->gamepad;
}

// Uses Get where the queries use TryGet, so there is no fallback here: call it only while an
// engine exists.
InputSource& Input::source() { return Engine::Get().System<InputSystem>().source(); }

const char* KeyCodeName(KeyCode key) {
    static const char* const kNames[] = {
        "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
        "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
        "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "UpArrow", "DownArrow",
        "LeftArrow", "RightArrow", "Escape", "Space", "Return", "Backspace", "Tab", "LeftShift",
        "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4",
        "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // Checks the count only; the names must also follow the order of KeyCode, since the value is
    // the index.
    static_assert(std::size(kNames) == kKeyCodeCount);
    const auto i = static_cast<size_t>(key);
    return i < kKeyCodeCount ? kNames[i] : "None";
}

} // namespace engine
