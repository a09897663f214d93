/*
 * Turns standing in a trigger volume into purchases. OnTriggerStay runs the cooldown and starts
 * the attempts, UpgradeCharacter decides each one, and Bought or Denied gives the feedback. The
 * purchase count links the parts: it picks the price, ends the sale and feeds the labels that
 * LateUpdate refreshes. The flying money comes from a list of copies in which an inactive object
 * means a free one.
 */
#include "game/Grinder/UpgradeController.hpp"

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Grinder/GrinderController.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Grinder/MoveMoney.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Menu/MenuManager.hpp"

#include <string>

BY_COMPONENT(UpgradeController)

using Kestrun::Managers::Events::EventRunner;
using RunnerBase::Utilities::UpgradeTypes;

namespace {
constexpr int kMoneyId = 0;
constexpr int kLevels = 10;            // levels a station sells
constexpr float kBoughtCooldown = 2.f; // seconds
constexpr float kDeniedCooldown = 1.f;
constexpr int kStatusDenied = 0;       // the menu's status badges
constexpr int kStatusBought = 1;
constexpr int kIncomePerLevel = 5;     // percent shown per purchase
constexpr float kMoneyWait = 1.f;      // the flying money's MoveMoney wait
constexpr int kMoneyCopies = 2;        // flying-money copies made at the start (one flies at a time)
const engine::Vector3 kMoneyRise{0.f, 2.5f, 0.f}; // first leg: above the character
const engine::Vector3 kMoneyInto{0.f, 0.3f, 0.f}; // second leg: into the pad

// The colour the player plays for; Orange in a level without a player.
ColorType PlayerColour() {
    SceneHolder* holder = SceneHolder::Find();
    // The player controller's colour comes first; the holder's CharacterMovement is asked only
    // when there is no controller.
    if (holder && holder->playerController) return holder->playerController->_colorType;
    if (holder && holder->CharacterMovement) return holder->CharacterMovement->_colorType;
    return ColorType::Orange;
}
} // namespace

// Only the price list is marked as required. The labels, the grinder and the money prefab may stay
// unset, since each is tested before use.
void UpgradeController::Reflect(engine::ClassBuilder<UpgradeController>& c) {
    c.Field("Cost", &UpgradeController::Cost)
        .Field("IncomePanel", &UpgradeController::IncomePanel)
        .Field("LevelText", &UpgradeController::LevelText)
        .Field("grinderController", &UpgradeController::grinderController)
        .Field("upgradeScriptable", &UpgradeController::upgradeScriptable).Required()
        .Field("moneyPrefab", &UpgradeController::moneyPrefab);
}

int UpgradeController::Price() const {
    // Leaving here on an empty list also keeps size() - 1 below from wrapping round to a huge
    // index.
    if (!upgradeScriptable || upgradeScriptable->Cost.empty()) return 0;
    // The count of levels bought is the index of the next price: after 3 purchases Cost[3] is the
    // price of level 4. Counts past the end stay on the last entry.
    const size_t i = std::min(static_cast<size_t>(m_upgradeCount), upgradeScriptable->Cost.size() - 1);
    return upgradeScriptable->Cost[i];
}

void UpgradeController::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The attempt comes before the subtraction, so a cooldown set by it already loses this step's
    // time. At 0.02 s a call, a cooldown of 2 s lasts about 100 calls.
    if (m_cd <= 0.f) UpgradeCharacter();
    m_cd -= engine::Time::deltaTime;
}

void UpgradeController::UpgradeCharacter() {
    if (m_upgradeCount > kLevels - 1) {
        // Stops LateUpdate from refreshing the labels, which could otherwise write a price over
        // the text set here.
        m_max = true;
        if (Cost) Cost->SetText("MAX UPGRADE");
        return;
    }
    if (!upgradeScriptable) { // reported by the loader: a station without prices sells nothing
        m_cd = kDeniedCooldown;
        return;
    }
    const int price = Price();
    auto* hub = Kestrun::Managers::MainManager::Find();
    auto* currencies = hub ? hub->CurrencyManager() : nullptr;
    auto* money = currencies ? currencies->GetCurrency(kMoneyId, "UpgradeController") : nullptr;
    // Without a hub, a currency manager or the currency itself the balance counts as 0, so any
    // price above 0 is refused.
    const int balance = money ? money->currencyAmount : 0;
    if (balance < price) {
        Denied();
        m_cd = kDeniedCooldown;
        return;
    }
    switch (upgradeScriptable->Type) {
    case UpgradeTypes::Scale:
        EventRunner::ScaleUpgrade(PlayerColour());
        break;
    case UpgradeTypes::Speed:
        EventRunner::SpeedUpgrade(PlayerColour());
        break;
    case UpgradeTypes::MoneyIncome:
        EventRunner::IncomeUpgrade();
        break;
    default:
        // An unlisted type leaves before anything is spent or counted.
        return;
    }
    // Spends the price read before the count goes up; calling Price() after the increment would
    // charge for the following level.
    EventRunner::SpendCurrency(kMoneyId, price, false);
    ++m_upgradeCount;
    Bought();
    if (LevelText) LevelText->SetText("Level " + std::to_string(m_upgradeCount));
}

// Each effect is skipped on its own when its object is missing, but the cooldown is set in every
// case, so a purchase is always followed by the wait.
void UpgradeController::Bought() {
    SceneHolder* holder = SceneHolder::Find();
    if (holder && holder->playerController && holder->playerController->Upgrade)
        holder->playerController->Upgrade->Play();
    if (auto* hub = Kestrun::Managers::MainManager::Find())
        if (auto* menu = hub->MenuManager()) menu->ActivateCurrencyStatus(kStatusBought);
    m_cd = kBoughtCooldown;
    FlyMoney();
}

void UpgradeController::Denied() {
    if (auto* hub = Kestrun::Managers::MainManager::Find())
        if (auto* menu = hub->MenuManager()) menu->ActivateCurrencyStatus(kStatusDenied);
}

void UpgradeController::Start() {
    if (!moneyPrefab) return;
    m_money.reserve(kMoneyCopies);
    for (int i = 0; i < kMoneyCopies; ++i)
        if (!IdleMoney(transform()->position())) break;
}

// The copy is handed back inactive, so the caller must switch it on; until then the next call
// would find the same one. Callers must have checked moneyPrefab, which is used here without a
// test.
MoveMoney* UpgradeController::IdleMoney(const engine::Vector3& at) {
    for (const auto& money : m_money)
        if (money && !money->gameObject()->activeSelf()) {
            // Place and scale are set again so that a reused copy starts like a new one, whatever
            // its last flight left behind.
            engine::Transform* t = money->transform();
            t->SetPosition(at);
            t->SetLocalScale(moneyPrefab->transform()->localScale());
            return money.get();
        }
    engine::GameObject* copy = engine::Instantiate(moneyPrefab.get(), at, engine::Quaternion(1, 0, 0, 0));
    auto* flight = copy ? copy->GetComponent<MoveMoney>() : nullptr;
    // A prefab without a MoveMoney cannot fly: its copy is destroyed rather than left standing in
    // the level, and the caller gets null.
    if (!flight) {
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(false);
    // Reuse depends on the copy outliving its flight and ending it inactive, as activeSelf is the
    // only test for a free one.
    flight->keepAfterFlight = true;
    m_money.emplace_back(flight);
    return flight;
}

void UpgradeController::FlyMoney() {
    SceneHolder* holder = SceneHolder::Find();
    if (!moneyPrefab || !holder || !holder->playerController) return;
    const engine::Vector3 from = holder->playerController->transform()->position();
    // Starts 2.5 x 0.4 = 1 unit above the character, so the first leg climbs the remaining 1.5.
    // Both targets are fixed here and do not follow a player who walks on.
    MoveMoney* flight = IdleMoney(from + kMoneyRise * 0.4f);
    if (!flight) return;
    flight->gameObject()->SetActive(true);
    flight->MovePos1 = from + kMoneyRise;
    flight->MovePos2 = transform()->position() + kMoneyInto;
    flight->Move(kMoneyWait);
}

void UpgradeController::LateUpdate() {
    if (m_max) return;
    const int price = Price();
    // The shown values start at -1, which neither a price from 0 up nor an income can equal, so
    // the first pass writes the labels even for 0.
    if (Cost && price != m_shownCost) {
        Cost->SetText(std::to_string(price));
        m_shownCost = price;
    }
    // Three purchases give 15, shown as "% 15$".
    const int income = m_upgradeCount * kIncomePerLevel;
    if (grinderController && IncomePanel && income != m_shownIncome) {
        IncomePanel->SetText("% " + std::to_string(income) + "$");
        m_shownIncome = income;
    }
}
