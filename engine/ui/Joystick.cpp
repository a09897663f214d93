/*
 * Turns pointer drags, keys and the gamepad stick into one input vector and moves the handle to
 * match. OnDrag and UpdateKeyFeed both end in ApplyInput, which drops the unused axis, lets the
 * virtual HandleInput shape m_input and then places the handle. m_source tells which feed set the
 * input, and m_dragged keeps the keys out during a press. Snapping happens only when values are
 * read, so the handle follows the unsnapped input. The floating and dynamic kinds move the
 * background and then defer to the base.
 */
#include "engine/ui/Joystick.hpp"

#include "engine/input/Input.hpp"
#include "engine/ui/DynamicJoystick.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "engine/ui/RectTransform.hpp"

#include <cmath>

namespace engine {

void Joystick::Reflect(ClassBuilder<Joystick>& c) {
    c.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("keyInput", &Joystick::keyInput)
        .Field("keyEaseSpeed", &Joystick::keyEaseSpeed);
}

RectTransform* Joystick::baseRect() const { return GetComponent<RectTransform>(); }

void Joystick::Start() {
    // A centred pivot makes the background's transform position its centre, which OnDrag measures
    // from.
    if (RectTransform* bg = background.get()) bg->SetPivot(Vector2(0.5f));
    if (RectTransform* h = handle.get()) {
        // With centred anchors and pivot, anchoredPosition is the offset from the parent's centre,
        // as PlaceHandle needs.
        h->SetAnchorMin(Vector2(0.5f));
        h->SetAnchorMax(Vector2(0.5f));
        h->SetPivot(Vector2(0.5f));
        h->SetAnchoredPosition(Vector2(0));
    }
}

void Joystick::OnEnable() { Engine::Get().System<EventSystem>().AddJoystick(this); }
void Joystick::OnDisable() {
    if (auto* es = Engine::Get().FindSystem<EventSystem>()) es->RemoveJoystick(this);
    // Without this reset, a joystick disabled during a press would still count as dragged when
    // enabled again, and UpdateKeyFeed would ignore the keys.
    m_dragged = false;
    m_input = m_keyValue = Vector2(0);
    m_source = Source::None;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    m_dragged = true;
    // A press is handled as a drag, so pressing off-centre steers at once.
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    RectTransform* bg = background.get();
    if (!bg) return;
    m_dragged = true;
    m_source = Source::Pointer;
    const float ppu = bg->transform()->lossyScale().x; // pixels per canvas unit
    const Vector2 radius = bg->sizeDelta() * 0.5f;
    const Vector2 centre(bg->transform()->position());
    const Vector2 offset = e.position - centre;
    // Converts pixels to radii. With sizeDelta 200 (radius 100) and 2 pixels per unit, a pointer
    // 50 pixels right of the centre gives 50 / 200 = 0.25. An axis with no size gives 0 instead of
    // dividing by zero.
    ApplyInput({radius.x > 0 ? offset.x / (radius.x * ppu) : 0.f, radius.y > 0 ? offset.y / (radius.y * ppu) : 0.f}, ppu,
               radius);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    m_dragged = false;
    m_input = Vector2(0);
    m_source = Source::None;
    PlaceHandle();
}

void Joystick::ApplyInput(Vector2 raw, float ppu, Vector2 radius) {
    m_input = FormatInput(raw);
    // Measured after the axis filter, so movement along a dropped axis can't lift the input out of
    // the dead zone.
    const float magnitude = glm::length(m_input);
    const Vector2 normalised = magnitude > 0 ? m_input / magnitude : Vector2(0);
    // HandleInput edits m_input in place, so the handle has to be placed after it.
    HandleInput(magnitude, normalised, radius, ppu);
    PlaceHandle();
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2, float) {
    // With deadZone 0.2, a length of exactly 0.2 still reads 0 and 0.5 passes unscaled; (3, 4) has
    // length 5 and becomes (0.6, 0.8).
    if (magnitude > deadZone) {
        if (magnitude > 1.f) m_input = normalised;
    } else {
        m_input = Vector2(0);
    }
}

void Joystick::PlaceHandle() {
    RectTransform* h = handle.get();
    RectTransform* bg = background.get();
    if (h && bg) h->SetAnchoredPosition(m_input * bg->sizeDelta() * 0.5f * handleRange);
}

Vector2 Joystick::FormatInput(Vector2 v) const {
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    else if (axisOptions == AxisOptions::Vertical) v.x = 0;
    return v;
}

float Joystick::Snap(float value, AxisOptions axis) const {
    // Must come first: the last line would turn 0 into -1.
    if (value == 0) return 0;
    if (axisOptions == AxisOptions::Both) {
        // Angle between the input and straight up, 0..180 degrees.
        const float len = glm::length(m_input);
        const float angle = len > 0 ? std::acos(std::clamp(m_input.y / len, -1.f, 1.f)) * Mathf::Rad2Deg : 0.f;
        // (0.3, 0.9) lies about 18 degrees from up, so x snaps to 0 and y to 1; (0.5, 0.5) lies at
        // 45 degrees and both axes read 1.
        if (axis == AxisOptions::Horizontal) {
            if (angle < 22.5f || angle > 157.5f) return 0;
        } else if (angle > 67.5f && angle < 112.5f) {
            return 0;
        }
    }
    return value > 0 ? 1.f : -1.f;
}

Vector2 Joystick::Values() const {
    Vector2 v{snapX ? Snap(m_input.x, AxisOptions::Horizontal) : m_input.x,
              snapY ? Snap(m_input.y, AxisOptions::Vertical) : m_input.y};
    // Runs after snapping, so an axis that was snapped to 0 gets the epsilon too.
    if (m_source == Source::Keys && axisOptions == AxisOptions::Both) {
        if (v.x == 0 && v.y != 0) v.x = kAxisEpsilon;
        else if (v.y == 0 && v.x != 0) v.y = kAxisEpsilon;
    }
    return v;
}

float Joystick::Horizontal() const { return Values().x; }
float Joystick::Vertical() const { return Values().y; }

void Joystick::UpdateKeyFeed(float dt) {
    if (!keyInput || m_dragged) return;
    auto key = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Opposite keys held together cancel to 0.
    Vector2 target{float(key(KeyCode::D, KeyCode::RightArrow)) - float(key(KeyCode::A, KeyCode::LeftArrow)),
                   float(key(KeyCode::W, KeyCode::UpArrow)) - float(key(KeyCode::S, KeyCode::DownArrow))};
    // Two keys give (1, 1), cut to about (0.71, 0.71) so that diagonals are no stronger than a
    // single key.
    if (glm::length(target) > 1.f) target = glm::normalize(target);
    const Vector2 stick = Input::GetGamepadLeftStick();
    if (glm::length(stick) > glm::length(target)) target = stick;

    if (target == Vector2(0)) {
        m_keyValue = Vector2(0);
        // Input is cleared only if the keys or stick had set it.
        if (m_source == Source::Keys) {
            m_source = Source::None;
            m_input = Vector2(0);
            PlaceHandle();
        }
        return;
    }
    const Vector2 d = target - m_keyValue;
    const float step = keyEaseSpeed * dt;
    // At speed 8 and 60 frames a second a step is about 0.13, so full deflection from rest takes 8
    // frames. Landing on the target once it is within a step prevents overshoot and a division by
    // zero length.
    m_keyValue = glm::length(d) <= step ? target : m_keyValue + d / glm::length(d) * step;
    m_source = Source::Keys;
    RectTransform* bg = background.get();
    const float ppu = bg ? bg->transform()->lossyScale().x : 1.f;
    ApplyInput(m_keyValue, ppu, bg ? bg->sizeDelta() * 0.5f : Vector2(0));
}

// ---- the floating and dynamic kinds ----

void FloatingJoystick::Start() {
    Joystick::Start();
    // A press in the frame the joystick appeared may already have shown the background.
    if (RectTransform* bg = background.get(); bg && !isDragged()) bg->gameObject()->SetActive(false);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& e) {
    if (RectTransform* bg = background.get()) {
        const Vector3 p = bg->transform()->position();
        // Moved before the base handler measures the offset, so the press starts at the stick's
        // centre.
        bg->transform()->SetPosition({e.position.x, e.position.y, p.z});
        bg->gameObject()->SetActive(true);
    }
    Joystick::OnPointerDown(e);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& e) {
    if (RectTransform* bg = background.get()) bg->gameObject()->SetActive(false);
    Joystick::OnPointerUp(e);
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, float ppu) {
    // The drag check keeps key input from moving the background.
    if (isDragged() && magnitude > moveThreshold) {
        if (RectTransform* bg = background.get()) {
            // With threshold 1, magnitude 1.5, radius 100 and 2 pixels per unit, the shift is 0.5
            // * 100 * 2 = 100 pixels, which leaves the pointer one radius from the new centre.
            const Vector2 shift = normalised * (magnitude - moveThreshold) * radius * ppu;
            bg->transform()->SetPosition(bg->transform()->position() + Vector3(shift, 0));
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius, ppu);
}

BY_COMPONENT(Joystick)
BY_COMPONENT(FloatingJoystick)
BY_COMPONENT(DynamicJoystick)

} // namespace engine
