#include "game/Managers/Menu/RoundIris.hpp"

namespace Kestrun::Managers::Menu {

void RoundIris::Reflect(engine::ClassBuilder<RoundIris>& c) {
    c.Field("aspectRatio", &RoundIris::aspectRatio);
}

void RoundIris::Apply() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->rect();
    const float height = r.width * aspectRatio;
    if (r.height != height)
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::RoundIris;
BY_COMPONENT(RoundIris)
