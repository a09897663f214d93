#pragma once
// Slider: a value between minValue and maxValue shown by a fill rect (stretched from the start
// side to the value) and an optional handle. Display only: pointer dragging is not handled.
// Setting min or max re-clamps the value; with min == max the normalised value is 0.

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
BY_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

class Slider : public Behaviour {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    float value() const { return m_value; }
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    void SetWholeNumbers(bool v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override;
    static void Reflect(ClassBuilder<Slider>& c);

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    float m_minValue = 0.f, m_maxValue = 1.f, m_value = 0.f;
    bool m_wholeNumbers = false;
};

} // namespace engine
