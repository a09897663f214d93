#pragma once
// Image: a sprite (or a plain colour rectangle when it has none) filling its RectTransform.
// A Filled image shows only fillAmount (0..1) of itself: from the left (Horizontal), from the
// bottom (Vertical), or as a pie growing clockwise from the top (Radial360); fillOrigin 1
// starts from the other side (right, top) and fillClockwise false turns the pie the other way.

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

#include <memory>

namespace engine {

enum class ImageType { Simple, Filled };
BY_ENUM_NAMES(ImageType, "Simple", "Filled")
enum class FillMethod { Horizontal, Vertical, Radial360 };
BY_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial360")

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return Mathf::Clamp01(m_fillAmount); }
    // Kept within 0..1.
    void SetFillAmount(float v) { m_fillAmount = Mathf::Clamp01(v); }
    // Sizes the RectTransform to the sprite's pixel size.
    void SetNativeSize();

    static void Reflect(ClassBuilder<Image>& c);

private:
    float m_fillAmount = 1.f;
};

} // namespace engine
