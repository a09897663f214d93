#pragma once
// FPSText: shows the frame rate, smoothed over frames (factor 0.1), rounded up.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"

namespace Kestrun::Utility {

class FPSText : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0.f; // smoothed frame time, seconds

    void Update() override;

    static void Reflect(engine::ClassBuilder<FPSText>& c);
};

} // namespace Kestrun::Utility
