/*
 * Turns pointer events into a pressed state and onClick calls, testing IsInteractable() on press
 * and again on click.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

void Button::Reflect(ClassBuilder<Button>& c) {
    c.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::StateFor(*gameObject()).interactable;
}

void Button::OnPointerDown(const PointerEventData&) { m_pressed = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { m_pressed = false; }
void Button::OnPointerClick(const PointerEventData&) {
    // The button may have been disabled or blocked since the press, so the earlier answer is not
    // reused.
    if (IsInteractable()) onClick.Invoke();
}

BY_COMPONENT(Button)

} // namespace engine
