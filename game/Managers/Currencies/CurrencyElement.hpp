#pragma once
// CurrencyElement: a coin placed in a level. The first collider that touches its trigger
// volume (any collider: the player, a rival, a block) collects it, once: the coin vanishes at
// once, a copy of the currency's icon (from the Currency pool) flies from the coin's place on
// screen to that currency's counter over 1.5 s, and 1.4 s after the touch the coin pays
// increasingAmount into its currency, counting up on the counter, and switches itself off.

#include "engine/core/Coroutine.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

namespace engine {
class Renderer;
}

namespace Kestrun::Managers::Currencies {

class CurrencyElement : public engine::MonoBehaviour {
public:
    int ElementId() const { return elementId; }
    bool collected() const { return m_collected; }

    // Sets the currency this coin pays into (0 unless set).
    void Initialize(int eId) { elementId = eId; }
    // Collects the coin; a coin already collected does nothing.
    void Fly();
    engine::Coroutine PostFly();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<CurrencyElement>& c) {
        c.Field("elementId", &CurrencyElement::elementId)
            .Field("increasingAmount", &CurrencyElement::increasingAmount);
    }

private:
    void FlyIcon();

    int elementId = 0;        // the currency paid into (level data, 0 by default)
    int increasingAmount = 0; // what the coin pays (level data)
    bool m_collected = false;
    engine::Ref<engine::Renderer> meshRenderer; // the coin's own, hidden at the touch
};

} // namespace Kestrun::Managers::Currencies
