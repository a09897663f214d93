/*
 * Exposes the image's fields to reflection and sizes the element to its sprite.
 */
#include "engine/ui/Image.hpp"

#include "engine/ui/RectTransform.hpp"

namespace engine {

void Image::Reflect(ClassBuilder<Image>& c) {
    c.Base<Graphic>();
    // fillAmount binds the raw member, so a value set this way is clamped only when fillAmount()
    // reads it.
    c.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::m_fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // One canvas unit per sprite pixel, with stretched anchors compensated for.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, float(sprite->width));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, float(sprite->height));
}

BY_COMPONENT(Image)

} // namespace engine
