/*
 * Gives drawable elements their canvas and rect lookups, their group-adjusted alpha and a
 * rectangular hit test.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Graphic::Reflect(ClassBuilder<Graphic>& c) {
    c.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::StateFor(*gameObject()).alpha; }

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    // WorldRect is the axis-aligned box round the world corners, so a rotated element is tested by
    // that box.
    return rt && rt->WorldRect().Contains(screenPoint);
}

// Adds a missing RectTransform, which Raycast needs to hit anything.
void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

} // namespace engine
