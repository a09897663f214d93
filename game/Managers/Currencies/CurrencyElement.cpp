/*
 * Collects a coin on the first touch and splits the work in two: FlyIcon shows a pooled icon
 * travelling to the counter, while PostFly waits and pays. The two share no state, so the payout
 * does not depend on the flight.
 */
#include "game/Managers/Currencies/CurrencyElement.hpp"

#include "engine/core/Find.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Renderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Menu/GamePanel.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

namespace Kestrun::Managers::Currencies {

BY_COMPONENT(CurrencyElement)

namespace {
constexpr float kIconFlight = 1.5f; // seconds from the coin to the counter
constexpr float kPayoutAfter = 1.4f; // seconds from the touch to the payout
} // namespace

void CurrencyElement::Awake() { meshRenderer = GetComponent<engine::Renderer>(); }

void CurrencyElement::OnTriggerEnter(engine::Collider&) { Fly(); }

void CurrencyElement::Fly() {
    // Several colliders may enter before the coin is switched off; the flag keeps it from paying
    // twice.
    if (m_collected) return;
    m_collected = true;
    FlyIcon();
    // Hides only the renderer; the object stays active until PostFly has paid.
    if (meshRenderer) meshRenderer->SetEnabled(false);
    StartCoroutine(PostFly());
}

// The icon is decoration: without a hub, a pool copy, a camera or a counter the coin still
// pays, it just shows no flight.
void CurrencyElement::FlyIcon() {
    auto* hub = MainManager::Find();
    auto* pool = hub ? hub->PoolingManager() : nullptr;
    auto* menu = hub ? hub->MenuManager() : nullptr;
    auto* currencies = hub ? hub->CurrencyManager() : nullptr;
    auto* currency = currencies ? currencies->GetCurrency(elementId, "CurrencyElement") : nullptr;
    Menu::CurrencyUI* counter =
        menu && menu->GamePanel() && currency ? menu->GamePanel()->CounterOf(elementId, "CurrencyElement")
                                              : nullptr;
    engine::GameObject* icon = pool ? pool->GetGameObjectById(PoolID::Currency) : nullptr;
    if (!icon) return;
    auto* image = icon->GetComponent<engine::Image>();
    if (!image || !counter) {
        // The pool has already handed the icon out, so it is switched off here instead of staying
        // on screen.
        icon->SetActive(false);
        return;
    }
    if (engine::Camera* cam = engine::Camera::main())
        icon->transform()->SetPosition(cam->WorldToScreenPoint(transform()->position()));
    // currency needs no test of its own: counter is non-null only when currency is.
    image->sprite = currency->currencyImage;
    // Passing true keeps the icon's place on screen under the new parent, so the move to local
    // zero ends on the counter.
    icon->transform()->SetParent(counter->transform(), true);
    engine::Ref<engine::GameObject> flying(icon);
    engine::Tweens::DOLocalMove(icon->transform(), engine::Vector3(0), kIconFlight).OnComplete([flying] {
        // The icon is looked up through the Ref at the end, as it may be gone by then.
        if (engine::GameObject* go = flying.get()) go->SetActive(false);
    });
}

engine::Coroutine CurrencyElement::PostFly() {
    // The payout comes 0.1 s before the 1.5 s flight ends.
    co_await engine::WaitForSeconds(kPayoutAfter);
    Events::EventRunner::EarnCurrency(elementId, increasingAmount, true);
    gameObject()->SetActive(false);
}

} // namespace Kestrun::Managers::Currencies
