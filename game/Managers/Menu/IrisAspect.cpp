/*
 * Sets a rectangle's height to its current width times aspectRatio whenever Apply is called.
 */
#include "game/Managers/Menu/IrisAspect.hpp"

namespace Kestrun::Managers::Menu {

void IrisAspect::Reflect(engine::ClassBuilder<IrisAspect>& c) {
    c.Field("aspectRatio", &IrisAspect::aspectRatio);
}

void IrisAspect::Apply() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float height = rect->rect().width * aspectRatio;
    // Resizes only on a difference: width 200 with ratio 0.5 wants 100, and a height already at
    // 100 is left alone.
    if (rect->rect().height != height)
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::IrisAspect;
BY_COMPONENT(IrisAspect)
