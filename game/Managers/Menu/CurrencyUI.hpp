#pragma once
// CurrencyUI: the on-screen counter of one currency: its icon, a label with the amount followed
// by the currency's sign, and an animator with the reactions "Earn", "Spend" and "Empty".
// SetCurrency jumps to an amount; SetCurrencyIncremental counts towards it over about 0.5 s of
// frame time, slowly at first and faster towards the end.

#include "engine/anim/Animator.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <memory>
#include <string>

namespace Kestrun::Managers::Menu {

class CurrencyUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> currencyAmountText;
    engine::Ref<engine::Image> currencyImage;
    engine::Ref<engine::Animator> currencyAnimator;
    engine::CoroutineHandle incrementRoutine;

    void Initialize(std::shared_ptr<engine::Sprite> currencyIcon, const std::string& currencySign,
                    int currencyAmount);
    // Shows nextAmount at once, playing "Earn" or "Spend" when it differs from the shown one.
    void SetCurrency(int nextAmount);
    // Stops a running count and counts from the amount shown now towards nextAmount.
    void SetCurrencyIncremental(int nextAmount);
    engine::Coroutine MoneyChangeRoutine(int nextAmount);

    int shownAmount() const { return currencyAmount; }

    static void Reflect(engine::ClassBuilder<CurrencyUI>& c);

private:
    void Play(const char* state);
    void WriteLabel(int amount);

    std::string currencySign;
    int currencyAmount = 0;
};

} // namespace Kestrun::Managers::Menu
