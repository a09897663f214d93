#pragma once
// RoundIris: keeps a UI rectangle's height equal to its width times `aspectRatio`, after
// everything else of the frame has moved it. The circular transition tweens only the width of
// its hole; this keeps the hole round while it closes and opens.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Kestrun::Managers::Menu {

class RoundIris : public engine::MonoBehaviour {
public:
    float aspectRatio = 1.f; // height / width

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

    static void Reflect(engine::ClassBuilder<RoundIris>& c);

private:
    void Apply();
};

} // namespace Kestrun::Managers::Menu
