#pragma once
// DynamicJoystick: appears at the press point like the floating kind, and when the pointer is
// dragged further than moveThreshold radii from the centre, the background follows it.

#include "engine/ui/FloatingJoystick.hpp"

namespace engine {

class DynamicJoystick : public FloatingJoystick {
public:
    float moveThreshold = 1.f;
    static void Reflect(ClassBuilder<DynamicJoystick>& c) {
        c.Base<FloatingJoystick>();
        c.Field("moveThreshold", &DynamicJoystick::moveThreshold);
    }

protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, float pixelsPerUnit) override;
};

} // namespace engine
