#pragma once
// UpgradeController: an upgrade station, a pad the player stands on to buy one kind of upgrade
// with money (currency 0), ten levels at the prices of its UpgradeScriptable.
//
// While a "Player" collider stays in its trigger volume it tries to buy whenever the cooldown
// is out, then waits: 2 s after a purchase, 1 s after a refusal. The cooldown runs down only
// while the player stands there. A balance equal to the price is enough. By type:
//   Scale       raises UpgradeScale for the player's colour (Orange without a player);
//   Speed       raises UpgradeSpeed for the player's colour, which speeds up its movement;
//   MoneyIncome raises UpgradeIncome (+5 % on the grinder's payouts).
// The event is raised before the money is spent. After ten purchases the next attempt writes
// "MAX UPGRADE" and nothing more happens at this station.
//
// Labels: Cost shows the next price (every frame until the station is exhausted; Cost[10]
// between the tenth purchase and the next attempt), LevelText "Level N" after each purchase,
// and, on a station wired to the grinder, IncomePanel "% N$" with N = purchases x 5.
// A purchase plays the player's Upgrade particles, shows the menu's "bought" badge and, with
// moneyPrefab set, flies money from the character into the station: copies of it made when the
// station starts and switched off after each flight, so that a purchase allocates nothing.

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/ui/Text.hpp"
#include "game/Grinder/UpgradeScriptable.hpp"

#include <memory>
#include <vector>

class GrinderController;
class MoveMoney;

class UpgradeController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> Cost;
    engine::Ref<engine::Text> IncomePanel;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<GrinderController> grinderController;
    std::shared_ptr<UpgradeScriptable> upgradeScriptable;
    engine::Ref<engine::GameObject> moneyPrefab; // the purchase's flying money (MoveMoney)

    // One purchase attempt.
    void UpgradeCharacter();
    void Bought();
    void Denied();

    int upgradeCount() const { return m_upgradeCount; }
    bool max() const { return m_max; }
    float cd() const { return m_cd; }
    // The price of the next level (0 without a price list).
    int Price() const;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<UpgradeController>& c);

private:
    void FlyMoney();
    // A copy of moneyPrefab that is not flying (a new one when every copy is).
    MoveMoney* IdleMoney(const engine::Vector3& at);

    std::vector<engine::Ref<MoveMoney>> m_money; // the flying-money copies

    int m_upgradeCount = 0; // levels bought since the level loaded
    bool m_max = false;     // exhausted: the labels are no longer refreshed
    float m_cd = 0.f;       // seconds of standing on the pad before the next attempt
    int m_shownCost = -1;   // what the labels show, so they are rewritten only on change
    int m_shownIncome = -1;
};
