#pragma once
// FloatingJoystick: the background is hidden until a press inside the joystick's area, appears
// centred on the press point, and hides again on release.

#include "engine/ui/Joystick.hpp"

namespace engine {

class FloatingJoystick : public Joystick {
public:
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    static void Reflect(ClassBuilder<FloatingJoystick>& c) { c.Base<Joystick>(); }
};

} // namespace engine
