/*
 * Runs each fade as a coroutine that moves the CanvasGroup's alpha a little per frame and changes
 * the input flags once the end value is reached. Initialize has to find the group first; without
 * it both routines end at once and change nothing. Appear and Disappear share one coroutine
 * handle, which is how either can stop the other.
 */
#include "game/Managers/Menu/PanelManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"

namespace Kestrun::Managers::Menu {

void PanelManager::Reflect(engine::ClassBuilder<PanelManager>& c) {
    c.Field("appearTime", &PanelManager::appearTime).Min(0);
    c.Field("disappearTime", &PanelManager::disappearTime).Min(0);
}

void PanelManager::Initialize() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        engine::Debug::LogError("PanelManager: the panel \"" + name() +
                                "\" has no CanvasGroup on its object; it cannot fade");
}

void PanelManager::Appear(Events::EventArgs*) {
    if (appearDisappearCoroutine) StopCoroutine(appearDisappearCoroutine);
    appearDisappearCoroutine = StartCoroutine(AppearRoutine());
}

void PanelManager::Disappear() {
    if (appearDisappearCoroutine) StopCoroutine(appearDisappearCoroutine);
    appearDisappearCoroutine = StartCoroutine(DisappearRoutine());
}

// At 0.3 seconds and a frame of 0.03 seconds the step is 0.1, so a full fade takes about ten
// frames.
float PanelManager::FadeStep(float seconds) {
    // A fade of no length is done in one step.
    return seconds > 0.f ? engine::Time::deltaTime / seconds : 1.f;
}

engine::Coroutine PanelManager::AppearRoutine() {
    while (canvasGroup && canvasGroup->alpha < 1.f) {
        // The group's alpha stays within 0..1.
        canvasGroup->alpha = engine::Mathf::Clamp01(canvasGroup->alpha + FadeStep(appearTime));
        co_await engine::WaitForEndOfFrame();
    }
    // The loop also ends when the group has gone away during a wait, so it is tested again before
    // the flags are touched.
    if (!canvasGroup) co_return;
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
}

engine::Coroutine PanelManager::DisappearRoutine() {
    while (canvasGroup && canvasGroup->alpha > 0.f) {
        canvasGroup->alpha = engine::Mathf::Clamp01(canvasGroup->alpha - FadeStep(disappearTime));
        co_await engine::WaitForEndOfFrame();
    }
    if (!canvasGroup) co_return;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::PanelManager;
BY_COMPONENT(PanelManager)
