#pragma once
// Button: calls onClick when the primary pointer is pressed and released on it (the release
// must hit the button again). Handlers are bound in scene data by target and name
// (BoundEvent) or added by code. A button that is not interactable, or lies under a
// CanvasGroup that is not, still catches the hit (nothing below it is clicked) but does
// nothing.

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace engine {

class Button : public Behaviour, public PointerHandler {
public:
    BoundEvent onClick;
    bool interactable = true;

    // interactable, live, and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    // Pressed and not yet released (for the renderer's pressed tint).
    bool isPressed() const { return m_pressed; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override { m_pressed = false; }

    static void Reflect(ClassBuilder<Button>& c);

private:
    bool m_pressed = false;
};

} // namespace engine
