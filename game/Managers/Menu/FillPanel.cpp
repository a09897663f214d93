/*
 * Shows a value as a bar in two ways: one class sets the image's fill amount, the other resizes
 * its rectangle between minWidth and maxWidth. Both first turn the value into a share of maxValue.
 * The resizing class needs CalculateValues to run before SetFill(float), which uses the multiplier
 * computed there.
 */
#include "game/Managers/Menu/FillPanel.hpp"

#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace Kestrun::Utility {

void FillPanel::Reflect(engine::ClassBuilder<FillPanel>& c) {
    c.Field("fillImage", &FillPanel::fillImage).Field("maxValue", &FillPanel::maxValue);
}

float FillPanel::Fraction(float fillAmount) const {
    // Avoids dividing by zero or a negative maximum: any positive amount counts as full. Past this
    // line nothing is clamped, so 15 of 10 gives 1.5.
    if (maxValue <= 0.f) return fillAmount > 0.f ? 1.f : 0.f;
    return fillAmount / maxValue;
}

void FillImageFillPanel::Reflect(engine::ClassBuilder<FillImageFillPanel>& c) {
    c.Base<FillPanel>();
    c.Field("fillMethod", &FillImageFillPanel::fillMethod);
}

void FillImageFillPanel::SetFill(float fillAmount) {
    if (fillImage) fillImage->SetFillAmount(Fraction(fillAmount));
}

void SpriteTypeFillPanel::Reflect(engine::ClassBuilder<SpriteTypeFillPanel>& c) {
    c.Base<FillPanel>();
    c.Field("fillDirection", &SpriteTypeFillPanel::fillDirection)
        .Field("testFillAmount", &SpriteTypeFillPanel::testFillAmount)
        .Field("maxWidth", &SpriteTypeFillPanel::maxWidth)
        .Field("minWidth", &SpriteTypeFillPanel::minWidth)
        .Field("useNativeSize", &SpriteTypeFillPanel::useNativeSize);
    c.Handler("SetFill", static_cast<void (SpriteTypeFillPanel::*)()>(&SpriteTypeFillPanel::SetFill));
}

void SpriteTypeFillPanel::CalculateValues() {
    if (useNativeSize && fillImage && fillImage->sprite) {
        const auto& sprite = *fillImage->sprite;
        maxWidth = static_cast<float>(fillDirection == FillDirection::Horizontal ? sprite.width
                                                                                 : sprite.height);
    }
    // Computed after maxWidth may have been replaced by the sprite's own size; a later change to
    // either width needs another call.
    multiplier = maxWidth - minWidth;
}

void SpriteTypeFillPanel::SetFill(float fillAmount) {
    if (!fillImage) return;
    const float fraction =
        maxValue > 0.f ? std::clamp(fillAmount, 0.f, maxValue) / maxValue : Fraction(fillAmount);
    // With minWidth 20, maxWidth 120 and maxValue 10, an amount of 4 gives 20 + 100 * 0.4 = 60.
    float size = minWidth + multiplier * fraction;
    // The bounds are sorted because maxWidth may be smaller than minWidth, and std::clamp requires
    // its low bound not to exceed the high one.
    size = std::clamp(size, std::min(minWidth, maxWidth), std::max(minWidth, maxWidth));
    auto* rect = fillImage->rectTransform();
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(fillDirection == FillDirection::Horizontal
                                        ? engine::RectTransform::Axis::Horizontal
                                        : engine::RectTransform::Axis::Vertical,
                                    size);
}

void SpriteTypeFillPanel::SetFill() {
    CalculateValues();
    SetFill(testFillAmount);
}

} // namespace Kestrun::Utility

using Kestrun::Utility::FillImageFillPanel;
using Kestrun::Utility::FillPanel;
using Kestrun::Utility::SpriteTypeFillPanel;
BY_COMPONENT(FillPanel)
BY_COMPONENT(FillImageFillPanel)
BY_COMPONENT(SpriteTypeFillPanel)
