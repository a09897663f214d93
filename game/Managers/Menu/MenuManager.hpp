#pragma once
// MenuManager: the hub of everything on screen, in the manager scene for the whole run. It
// holds the four panels, the tutorial overlay, the purchase badges, the match clock's label and
// the leaderboard, and reacts to the level events of the bus:
//   loaded   tutorial shown (when the level waits for a tap), level numbers written, the
//            leaderboard refreshed 0.2 s later;
//   playing  restart button on, tutorial off, outcome flags clear;
//   outcome  the first LevelFail or LevelSuccess of a level shows its panel after the
//            settings' delay and brings the leaderboard to the centre (later ones only log);
//   change   LoadSceneStart sends the leaderboard back, forgets the level's standings and
//            closes the transition; LevelFinish/LevelRestart restore the game panel 0.5 s later.
// The match pushes its clock and standings through MatchHud; the menu knows no arena type.
// Registrations are permanent. Main thread only.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Menu/GamePanel.hpp"
#include "game/Managers/Menu/LoadingPanel.hpp"
#include "game/Managers/Menu/MatchHud.hpp"
#include "game/Managers/Menu/PanelManager.hpp"

#include <optional>
#include <string>
#include <vector>

namespace Kestrun::Managers {

class MenuManager : public engine::MonoBehaviour, public Menu::MatchHud {
public:
    engine::Ref<Menu::GamePanel> gamePanel;
    engine::Ref<Menu::LoadingPanel> loadingPanel;
    engine::Ref<Menu::PanelManager> failPanel;
    engine::Ref<Menu::PanelManager> successPanel;
    engine::Ref<engine::GameObject> tutorial;
    // 0: a purchase was refused ("Not enough money"), 1: a purchase succeeded ("Upgraded!").
    std::vector<engine::Ref<engine::GameObject>> CurrencyStatus;
    engine::Ref<engine::Text> counterText; // the match clock, written by the match
    std::vector<engine::Ref<engine::Transform>> LeaderPos;    // one place per rank, 0 leads
    std::vector<engine::Ref<engine::Transform>> PlayerCharts; // one per team slot
    engine::Ref<engine::Transform> Center;   // where the leaderboard goes at an outcome
    engine::Ref<engine::GameObject> LeaderBoard; // its root; carries the backdrop image
    std::vector<engine::Ref<engine::Slider>> LeaderSliders; // one per team slot
    engine::Ref<engine::Transform> anchorpos; // where the leaderboard goes at a level change
    bool youWin = false;
    bool gameOver = false;
    bool isInitialized = false;

    Menu::GamePanel* GamePanel() const { return gamePanel.get(); }
    Menu::PanelManager* FailPanel() const { return failPanel.get(); }
    Menu::PanelManager* SuccessPanel() const { return successPanel.get(); }

    void Awake() override;
    // Initialises the panels (the game panel first) and registers the bus callbacks; once.
    void Initialize();

    // MatchHud: the clock goes to counterText; the standings are kept and drawn; the level's
    // name goes on the game panel's level pill, next to its number (the end of each level
    // clears it; the next level names itself when it starts up).
    void ShowClock(const std::string& text) override;
    void ShowStandings(const std::vector<Menu::HoleStanding>& ranked) override;
    void ShowLevelName(const std::string& name) override;

    // Refreshes the team sliders, totals and chart places from the last standings pushed.
    // Does nothing in a level that pushed none (a level without a match record).
    void UpdateLeaderBoard();
    // The refresh for the given standings, in ranking order. Without holes the leaderboard is
    // hidden until a level with holes refreshes it.
    void UpdateLeaderBoard(const std::vector<Menu::HoleStanding>& holes);

    // Shows one purchase badge for 1 s (hiding the others at once).
    void ActivateCurrencyStatus(int index);
    void CloseStatus();

    // Bus callbacks.
    void LevelLoaded(Events::EventArgs* args);
    void LevelStart(Events::EventArgs* args);
    void LevelFinish(Events::EventArgs* args);
    void LevelFail(Events::EventArgs* args);
    void LevelSuccess(Events::EventArgs* args);
    void LevelRestart(Events::EventArgs* args);
    void LoadingStart(Events::EventArgs* args);
    void LoadingFinish(Events::EventArgs* args);

    engine::Coroutine PostLevelRestart();

    // The leaderboard slot of a team (Orange 0, Green 1, Purple 2, Blue 3), or -1.
    static int TeamSlot(ColorType color);

    static void Reflect(engine::ClassBuilder<MenuManager>& c);

private:
    // The shared part of LevelFail and LevelSuccess, run for the level's first outcome.
    void ShowOutcome(bool won);
    void MoveLeaderBoard(engine::Transform* to, float scale);
    void SetLeaderBoardBackdrop(bool enabled);
    engine::Text* SliderLabel(size_t slot) const;
    void SetTutorial(bool active);

    // The current level's standings as last pushed; none before its holder pushes.
    std::optional<std::vector<Menu::HoleStanding>> m_standings;
};

} // namespace Kestrun::Managers
