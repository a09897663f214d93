#pragma once
// Joystick: the on-screen stick. This base is the fixed kind: its background stays where it is
// laid out, and dragging from a press on its area moves the handle within handleRange times
// the background's radius. FloatingJoystick and DynamicJoystick change where the background
// goes. The joystick's area is its own RectTransform; it takes presses through a Graphic on
// its object (a transparent Image will do).
//
// Values (Horizontal, Vertical) are -1..1, y up. Input shorter than deadZone (a fraction of the
// radius) reads 0; input past the radius is cut to length 1. axisOptions keeps one axis only.
// With snapX/snapY an axis reads -1, 0 or 1: 0 when the input points within 22.5 degrees of
// the other axis, otherwise its sign.
//
// Keyboard and gamepad: while no pointer drags it, the joystick is steered by WASD or the
// arrow keys and the gamepad's left stick (whichever is pushed further). Key values ease
// towards their target at keyEaseSpeed per second (a change of direction sweeps round instead
// of jumping) and drop to 0 at once on release. Because the game's movement only moves while
// both axes are non-zero, an axis that reads exactly 0 while the other does not reads
// kAxisEpsilon instead when the keys or the stick steer (axisOptions Both only): one key held
// moves straight along its axis. Pointer values are never changed this way.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace engine {

class RectTransform;
class Canvas;

enum class AxisOptions { Both, Horizontal, Vertical };
BY_ENUM_NAMES(AxisOptions, "Both", "Horizontal", "Vertical")

class Joystick : public MonoBehaviour, public PointerHandler {
public:
    static constexpr float kAxisEpsilon = 1e-4f;

    float handleRange = 1.f;
    float deadZone = 0.f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    bool keyInput = true;       // steer from the keyboard and gamepad when not dragged
    float keyEaseSpeed = 8.f;   // units per second

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // True while a pointer press on the joystick is in progress.
    bool isDragged() const { return m_dragged; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // Called by the UI event system at frame begin: reads keys and stick when not dragged.
    void UpdateKeyFeed(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(ClassBuilder<Joystick>& c);

protected:
    // Turns the raw input (in radii) into the value; the dynamic kind moves the background.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, float pixelsPerUnit);
    RectTransform* baseRect() const;
    Vector2 m_input{0};

private:
    enum class Source { None, Pointer, Keys };
    Vector2 FormatInput(Vector2 v) const;
    float Snap(float value, AxisOptions axis) const;
    Vector2 Values() const;
    void ApplyInput(Vector2 raw, float pixelsPerUnit, Vector2 radius);
    void PlaceHandle();

    Source m_source = Source::None;
    bool m_dragged = false;
    Vector2 m_keyValue{0};
};

} // namespace engine
