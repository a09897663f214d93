#pragma once
// PanelManager: the base of the HUD's panels. A panel fades its CanvasGroup in and out with a
// frame routine; a new fade stops the previous one and carries on from the alpha it left, so a
// fade-out that interrupts a fade-in never makes the panel interactable. A panel catches
// pointer hits only while fully shown.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Menu {

class PanelManager : public engine::MonoBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup; // fetched from the panel's own object
    float appearTime = 0.3f;    // seconds for a fade from alpha 0 to 1
    float disappearTime = 0.3f; // seconds for a fade from alpha 1 to 0
    engine::CoroutineHandle appearDisappearCoroutine;

    // Fetches the canvas group. Call once, before Appear/Disappear.
    virtual void Initialize();
    // Starts the fade-in; the payload (may be null) is ignored here.
    virtual void Appear(Events::EventArgs* eventArgs);
    virtual void Disappear();

    engine::Coroutine AppearRoutine();
    engine::Coroutine DisappearRoutine();

    static void Reflect(engine::ClassBuilder<PanelManager>& c);

private:
    // The panel's alpha step for one frame of a fade that lasts `seconds`.
    static float FadeStep(float seconds);
};

} // namespace Kestrun::Managers::Menu
