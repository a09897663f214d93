/*
 * Averages the frame time and writes its reciprocal to the label.
 */
#include "game/Managers/Menu/FPSText.hpp"

#include "engine/core/Time.hpp"

#include <cmath>
#include <string>

namespace Kestrun::Utility {

void FPSText::Reflect(engine::ClassBuilder<FPSText>& c) {
    c.Field("fpsText", &FPSText::fpsText).Field("deltaTime", &FPSText::deltaTime);
}

void FPSText::Update() {
    // Moves a tenth of the way to the new frame time: 0.02 with a 0.03 frame becomes 0.021, shown
    // as 48.
    deltaTime += (engine::Time::deltaTime - deltaTime) * 0.1f;
    if (!fpsText || deltaTime <= 0.f) return; // a paused clock has no rate to show
    fpsText->SetText(std::to_string(static_cast<long long>(std::ceil(1.f / deltaTime))));
}

} // namespace Kestrun::Utility

using Kestrun::Utility::FPSText;
BY_COMPONENT(FPSText)
