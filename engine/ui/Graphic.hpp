#pragma once
// Graphic: the base of drawable UI elements (Image, Text). It carries the colour and whether
// the element catches pointer hits (raycastTarget). The renderer draws it with
// color.a x the CanvasGroup alpha (effectiveAlpha()).

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    float effectiveAlpha() const;
    // Whether a screen point (overlay pixels) falls inside the element's rect.
    virtual bool Raycast(Vector2 screenPoint) const;

    void Awake() override;
    static void Reflect(ClassBuilder<Graphic>& c);
};

} // namespace engine
