#pragma once
// Progress bars. FillPanel is the base: SetFill(value) shows value against maxValue.
// FillImageFillPanel sets an image's fill fraction; SpriteTypeFillPanel stretches the image's
// rectangle between minWidth and maxWidth. A bar with a maxValue of 0 or less has nothing to
// measure against: it shows full for a positive value and empty otherwise.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"

namespace Kestrun::Utility {

enum class FillDirection { Horizontal = 0, Vertical = 1 };
BY_ENUM_NAMES(FillDirection, "Horizontal", "Vertical")

class FillPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> fillImage;
    float maxValue = 1.f; // the value of a full bar; set by the bar's owner at run time

    virtual void SetFill(float fillAmount) {}

    static void Reflect(engine::ClassBuilder<FillPanel>& c);

protected:
    // fillAmount / maxValue, with the zero-maximum rule of the header comment; not clamped.
    float Fraction(float fillAmount) const;
};

class FillImageFillPanel : public FillPanel {
public:
    engine::FillMethod fillMethod = engine::FillMethod::Horizontal; // authoring only

    void SetFill(float fillAmount) override;

    static void Reflect(engine::ClassBuilder<FillImageFillPanel>& c);
};

class SpriteTypeFillPanel : public FillPanel {
public:
    FillDirection fillDirection = FillDirection::Horizontal;
    float testFillAmount = 0.f; // shown by the authoring call SetFill()
    float maxWidth = 100.f;     // size of a full bar, UI units
    float minWidth = 0.f;       // size of an empty bar
    bool useNativeSize = false; // take maxWidth from the sprite's pixel size

    void Start() override { CalculateValues(); }
    void CalculateValues();
    void SetFill(float fillAmount) override;
    void SetFill();

    static void Reflect(engine::ClassBuilder<SpriteTypeFillPanel>& c);

private:
    float multiplier = 100.f; // maxWidth - minWidth
};

} // namespace Kestrun::Utility
