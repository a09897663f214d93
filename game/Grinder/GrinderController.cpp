/*
 * Turns rocks that enter the trigger into currency and progress towards the win.
 * OnSceneLoadComplete resets the run, and RockHolder supplies the rock total through TakeRocks.
 * From then on each valid rock goes through payout, count, bar, win check and dissolve, in that
 * order. The hub and its managers are looked up at each use, and a missing one skips just the step
 * that needs it.
 */
#include "game/Grinder/GrinderController.hpp"

#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Grinder/RockData.hpp"
#include "game/Grinder/RockHolder.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Menu/GamePanel.hpp"
#include "game/Managers/Menu/MenuManager.hpp"

BY_COMPONENT(GrinderController)

using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::EventRunner;

namespace {
constexpr int kMoneyId = 0;          // the currency the grinder pays
constexpr int kIncomeStep = 5;       // percent per income upgrade
constexpr int kDevelopmentEarn = 100; // key A with the development keys on

// Null when any link from the hub to the bar is missing, so callers test the result.
Kestrun::Utility::FillPanel* ProgressBar() {
    auto* hub = Kestrun::Managers::MainManager::Find();
    auto* menu = hub ? hub->MenuManager() : nullptr;
    return menu && menu->GamePanel() ? menu->GamePanel()->progressBarFillImage.get() : nullptr;
}
} // namespace

void GrinderController::Reflect(engine::ClassBuilder<GrinderController>& c) {
    c.Base<MirvMonoBehaviour>();
}

// OnSceneLoadComplete leaves both of these fields alone, so the hand-over holds whichever of the
// two runs first.
void GrinderController::TakeRocks(RockHolder* holder, int rockCount) {
    m_rockHolder = holder;
    m_max = rockCount;
}

int GrinderController::Threshold() const {
    const SceneHolder* holder = SceneHolder::Find();
    // Multiplies before dividing to keep the whole-number result exact: 50 rocks at 89 give 4450 /
    // 100 = 44. The 89 stands in when the level has no SceneHolder.
    return m_max * (holder ? holder->WinRate : 89) / 100;
}

void GrinderController::OnSceneLoadComplete() {
    m_counter = 0;
    m_done = false;
    if (Kestrun::Utility::FillPanel* bar = ProgressBar()) bar->gameObject()->SetActive(true);
    SetFill();
    auto* hub = Kestrun::Managers::MainManager::Find();
    if (auto* bus = hub ? hub->EventManager() : nullptr)
        bus->Register(EventTypes::UpgradeIncome, Callback(this, &GrinderController::IncomeUpgrade), true);
    if (auto* currencies = hub ? hub->CurrencyManager() : nullptr)
        if (auto* money = currencies->GetCurrency(kMoneyId, "GrinderController"))
            EventRunner::SpendCurrency(kMoneyId, money->currencyAmount, false);
    m_income = 0;
}

void GrinderController::IncomeUpgrade(EventArgs*) { m_income += kIncomeStep; }

void GrinderController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    // The collider may sit on a child of the rock, so the parents are searched when its own object
    // has no RockData.
    RockData* rock = other.GetComponent<RockData>();
    if (!rock) rock = other.gameObject()->GetComponentInParent<RockData>();
    if (!rock || !rock->rockData) {
        AuthoringError(*this, "GrinderController",
                       "the rock \"" + other.gameObject()->name() +
                           "\" has no RockData with a rockData asset; it is not ground");
        return;
    }
    // Payout drops fractions: at an income of 10 a value of 15 pays 15 + 150 / 100 = 16, while a
    // value of 5 still pays 5.
    EventRunner::EarnCurrency(kMoneyId, Payout(rock->rockData->Value), false);
    ++m_counter;
    SetFill();
    CheckState();
    rock->DestroyItem();
}

void GrinderController::CheckState() {
    // Rocks keep arriving after the win and the count keeps rising, so m_done is what stops a
    // second LevelSuccess.
    if (m_counter >= Threshold() && !m_done) {
        EventRunner::LevelSuccess();
        m_done = true;
    }
}

void GrinderController::SetFill() {
    // Passes the plain count, not a share; RockHolder sets the bar's maxValue to match.
    if (Kestrun::Utility::FillPanel* bar = ProgressBar()) bar->SetFill(static_cast<float>(m_counter));
}

void GrinderController::LateUpdate() {
    if (!PlayerController::developmentKeysEverywhere) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::A))
        EventRunner::EarnCurrency(kMoneyId, kDevelopmentEarn, false);
}
