#pragma once
// GrinderController: the machine that turns rocks into money (currency 0).
//
// Set-up, after the level has loaded (ordered initialisation): the counter and the won flag
// start at 0, the HUD's progress bar shows (it stays hidden in levels without a grinder) at 0,
// the income callback is registered for the level, the whole balance of currency 0 is spent
// (one CurrencySpent, also for a balance of 0: a grinder level starts from nothing), and the
// income bonus is 0.
//
// Every "Rock" that enters its trigger volume pays value + value x Income / 100 (whole money,
// not incrementally), counts, fills the bar and dissolves. The level is won, once, when the
// counter reaches max x WinRate / 100 (whole rocks): with 1 rock that is 0, so the first rock
// wins. A rock that re-enters during its dissolve pays and counts again. Each UpgradeIncome
// adds 5 to Income. With the development keys on (--dev-keys), key A earns 100.

#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"

class RockHolder;

class GrinderController : public Kestrun::Managers::Game::MirvMonoBehaviour {
public:
    void OnSceneLoadComplete() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;

    // Bus callback for UpgradeIncome; the payload is ignored.
    void IncomeUpgrade(Kestrun::Managers::Events::EventArgs* args);
    // The rock set hands over itself and the number of the level's rocks.
    void TakeRocks(RockHolder* holder, int rockCount);

    int counter() const { return m_counter; }
    int max() const { return m_max; }
    int Income() const { return m_income; }
    bool done() const { return m_done; }
    RockHolder* rockHolder() const { return m_rockHolder.get(); }
    // The number of rocks that wins the level.
    int Threshold() const;
    // What a rock of `value` pays at the present income bonus.
    int Payout(int value) const { return value + value * m_income / 100; }

    static void Reflect(engine::ClassBuilder<GrinderController>& c);

private:
    void SetFill();
    void CheckState();

    int m_counter = 0;                 // rocks ground in this level
    int m_max = 0;                     // the level's rocks
    engine::Ref<RockHolder> m_rockHolder;
    int m_income = 0;                  // percent added to every payout
    bool m_done = false;               // the grinder has won the level
};
