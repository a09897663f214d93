/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. The
 * setters all end in SetValue, which clamps and then calls UpdateVisuals. Loaded fields bypass the
 * setters, so Awake sends the value through SetValue once. The direction and both rects are read
 * only in UpdateVisuals, so a change to them shows at the next setter call.
 */
#include "engine/ui/Slider.hpp"

#include "engine/ui/RectTransform.hpp"

#include <cmath>

namespace engine {

void Slider::Reflect(ClassBuilder<Slider>& c) {
    c.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::m_minValue)
        .Field("maxValue", &Slider::m_maxValue)
        .Field("wholeNumbers", &Slider::m_wholeNumbers)
        .Field("value", &Slider::m_value);
}

float Slider::Clamp(float v) const {
    // std::clamp needs lo <= hi, and minValue may lie above maxValue.
    const float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
    v = std::clamp(v, lo, hi);
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    m_minValue = v;
    SetValue(m_value);
}
void Slider::SetMaxValue(float v) {
    m_maxValue = v;
    SetValue(m_value);
}
void Slider::SetWholeNumbers(bool v) {
    m_wholeNumbers = v;
    SetValue(m_value);
}
void Slider::SetValue(float v) {
    m_value = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (m_maxValue == m_minValue) return 0.f;
    // Holds for a reversed range too: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return Mathf::Clamp01((m_value - m_minValue) / (m_maxValue - m_minValue));
}
void Slider::SetNormalizedValue(float n) { SetValue(m_minValue + (m_maxValue - m_minValue) * Mathf::Clamp01(n)); }

void Slider::Awake() { SetValue(m_value); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo(0), hi(1);
        // With n = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
        if (reversed) lo[axis] = 1.f - n;
        else hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0), hi(1);
        // Equal anchors leave the handle's length along this axis to its sizeDelta.
        lo[axis] = hi[axis] = reversed ? 1.f - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

BY_COMPONENT(Slider)

} // namespace engine
