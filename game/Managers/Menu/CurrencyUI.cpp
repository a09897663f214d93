#include "game/Managers/Menu/CurrencyUI.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"

#include <cmath>

namespace Kestrun::Managers::Menu {

namespace {
constexpr size_t kIconsReserve = 32; // flying coin icons parented to a counter, room made up front
} // namespace

void CurrencyUI::Reflect(engine::ClassBuilder<CurrencyUI>& c) {
    c.Field("currencyAmountText", &CurrencyUI::currencyAmountText)
        .Field("currencyImage", &CurrencyUI::currencyImage)
        .Field("currencyAnimator", &CurrencyUI::currencyAnimator);
}

void CurrencyUI::Initialize(std::shared_ptr<engine::Sprite> currencyIcon, const std::string& sign,
                            int amount) {
    // A currency without an icon keeps the one of the counter template.
    if (currencyImage && currencyIcon) currencyImage->sprite = std::move(currencyIcon);
    currencySign = sign;
    gameObject()->ReserveChildren(kIconsReserve);
    SetCurrency(amount);
}

void CurrencyUI::Play(const char* state) {
    if (currencyAnimator) currencyAnimator->Play(state);
}

void CurrencyUI::WriteLabel(int amount) {
    if (currencyAmountText) currencyAmountText->SetText(std::to_string(amount) + currencySign);
}

void CurrencyUI::SetCurrency(int nextAmount) {
    if (currencyAmount < nextAmount) Play("Earn");
    else if (nextAmount < currencyAmount) Play("Spend");
    currencyAmount = nextAmount;
    WriteLabel(nextAmount);
}

void CurrencyUI::SetCurrencyIncremental(int nextAmount) {
    if (incrementRoutine) StopCoroutine(incrementRoutine);
    Play("Earn");
    incrementRoutine = StartCoroutine(MoneyChangeRoutine(nextAmount));
}

engine::Coroutine CurrencyUI::MoneyChangeRoutine(int nextAmount) {
    // Each step covers the fraction p of what is left; p grows by 2 per second of frame time.
    float p = 0.f;
    while (p < 1.f) {
        const float t = engine::Mathf::Clamp01(p);
        const float shown = static_cast<float>(currencyAmount) +
                            static_cast<float>(nextAmount - currencyAmount) * t;
        currencyAmount = static_cast<int>(std::trunc(shown));
        WriteLabel(currencyAmount);
        p += 2.f * engine::Time::deltaTime;
        co_await engine::WaitForNextFrame();
    }
    Play("Empty");
    SetCurrency(nextAmount);
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::CurrencyUI;
BY_COMPONENT(CurrencyUI)
