#pragma once
// SceneHolder: the arena level's match record and match. One per arena level, found through
// Find() while its level is loaded (it never creates one).
//
// The record: the level's main actors, the blocks rivals may aim for (Collectables, entries
// may repeat), the holes in ranking order (HoleScales, index 0 leads), the grinder's win rate and
// the player's speed, which it sets itself at creation (89 and 30, whatever the level says).
//
// The match: GameStarted (called by the player's avatar when the level starts) runs a clock of
// whole seconds from startTime down to 0, shown on the HUD (MatchHud) as "mm:ss". The
// level is decided once:
//   - when the clock reaches 0: won if the leading hole plays for the player's colour;
//   - earlier, when the leading hole has 500 blocks or more at a tick: won if it plays for the
//     player's colour.
// A grinder level without holes is won by its grinder and lost when the clock reaches 0 first.
// The player's colour is playerController's _colorType; a level without a player controller
// uses the fixed colours instead (Green at the clock's end, Orange at 500). An outcome raised by
// anything else in the level (the grinder, the test keys) also counts as the level's one
// outcome; the clock then keeps ticking to 0 and raises nothing. The early end looks only at
// the head of HoleScales as last ranked: CheckSizes (after each character's growth) reorders it.
// The clock's end ranks the holes again first, so its outcome follows the totals at that tick.

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Menu/MatchHud.hpp"
#include "game/Utility/Singleton.hpp"

#include <string>
#include <vector>

namespace Kestrun::Managers::Menu {
class MatchHud;
}
class PlayerController;
class RockHolder;
class CharacterMovement;
class GrinderController;

class SceneHolder : public RunnerBase::Utilities::Singleton<SceneHolder> {
public:
    engine::Ref<::PlayerController> playerController;
    engine::Ref<::CharacterMovement> CharacterMovement;
    engine::Ref<::GrinderController> GrinderController;
    int WinRate = 89; // percent of the level's rocks the grinder needs
    float Speed = 30; // the player's movement speed
    std::vector<engine::Ref<BallDetector>> HoleScales;
    float startTime = 120; // seconds
    std::string levelName;  // shown on the HUD's level pill next to the level's number

    // The blocks that rivals may aim for: each active "Rock" is appended (again, if it already
    // registered itself); then the clock starts. Call once per level.
    void GameStarted();
    // Orders HoleScales by total, largest first (exchange sort: equal totals never swap, but
    // the order is not stable), then pushes the standings to the HUD's leaderboard.
    void CheckSizes();

    // The blocks that rivals may aim for. Entries may repeat, and a block switched off may stay
    // listed until it leaves by RemoveCollectable.
    const std::vector<engine::Ref<engine::GameObject>>& Collectables() const { return m_collectables; }
    // Lists a block (again, when it is listed already).
    void AddCollectable(engine::GameObject* block);
    // Takes the block's first entry off the list, if it has one.
    void RemoveCollectable(engine::GameObject* block);

    // The level's rock set (a grinder level), as it registered itself at ordered
    // initialisation; null in other levels.
    ::RockHolder* rocks() const;
    void RegisterRocks(::RockHolder* rocks);

    // Seconds left on the clock.
    float CurrentTime() const { return currentTime; }
    // True once this level has had its outcome (from the clock or from anything else).
    bool decided() const { return m_decided; }

    void Awake() override;
    // Pushes the level's name and first standings (the holes as authored) to the HUD.
    void Start() override;

    static void Reflect(engine::ClassBuilder<SceneHolder>& c);

private:
    void StartCountdown();
    void UpdateCountdown();
    void UpdateTimerText();
    // The colour that wins by the named rule: the player's, or `fixed` without a player.
    ColorType Winner(ColorType fixed) const;
    void Decide(bool success);
    // The HUD of the manager scene's menu; null without a hub or a menu.
    static Kestrun::Managers::Menu::MatchHud* Hud();
    void PushStandings() const;
    void OnOutcome(Kestrun::Managers::Events::EventArgs* args);
    // "{0:00}:{1:00}": each number at least two digits.
    static std::string ClockLabel(int minutes, int seconds);

    std::vector<engine::Ref<engine::GameObject>> m_collectables;
    // Scratch of CheckSizes and PushStandings, kept so that a reranking allocates nothing.
    std::vector<float> m_totals;
    mutable std::vector<Kestrun::Managers::Menu::HoleStanding> m_ranked;
    engine::Ref<::RockHolder> rockHolder; // the level's rock set, registered by itself
    float currentTime = 0;
    bool m_decided = false;
    bool m_started = false;
};
