/*
 * Turns level events into changes of the panels, the tutorial overlay and the leaderboard. Awake
 * only hides the tutorial; Initialize has to follow, as it sets up the panels and registers the
 * callbacks. LevelStart clears the outcome flags, the first outcome sets one of them, and
 * ShowOutcome schedules the result display. Standings arrive through ShowStandings and stay in
 * m_standings, where the delayed refresh after a load finds them, until LoadingStart drops them.
 */
#include "game/Managers/Menu/MenuManager.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Utility/Delayer.hpp"

#include <string>

namespace Kestrun::Managers {

using Events::Callback;
using Events::EventArgs;

namespace {
constexpr float kLeaderBoardRefreshDelay = 0.2f;  // after a level load
constexpr float kLeaderBoardMoveTime = 1.f;       // to the centre or back to its anchor
constexpr float kResultScale = 1.4f;              // with a result panel
constexpr float kPlayScale = 1.2f;                // from a level change on
constexpr float kPanelsRestoreDelay = 0.5f;       // after LevelFinish or LevelRestart
constexpr float kStatusTime = 1.f;                // a purchase badge
constexpr float kChartMoveTime = 0.5f;            // a chart to its rank's place

// The hub's settings; the defaults when the menu runs without a hub.
const ::EditorGameSettings* Settings() {
    // The defaults are static so the returned pointer stays valid after the call. The result is
    // never null, which is why callers use it without a test.
    static const ::EditorGameSettings defaults;
    MainManager* hub = MainManager::Find();
    return hub && hub->EditorGameSettings() ? hub->EditorGameSettings() : &defaults;
}
} // namespace

void MenuManager::Reflect(engine::ClassBuilder<MenuManager>& c) {
    c.Field("gamePanel", &MenuManager::gamePanel)
        .Field("loadingPanel", &MenuManager::loadingPanel)
        .Field("failPanel", &MenuManager::failPanel)
        .Field("successPanel", &MenuManager::successPanel)
        .Field("tutorial", &MenuManager::tutorial)
        .Field("CurrencyStatus", &MenuManager::CurrencyStatus)
        .Field("counterText", &MenuManager::counterText)
        .Field("LeaderPos", &MenuManager::LeaderPos)
        .Field("PlayerCharts", &MenuManager::PlayerCharts)
        .Field("Center", &MenuManager::Center)
        .Field("LeaderBoard", &MenuManager::LeaderBoard)
        .Field("LeaderSliders", &MenuManager::LeaderSliders)
        .Field("anchorpos", &MenuManager::anchorpos);
}

void MenuManager::Awake() {
    // The hub finds this menu and runs its Initialize at its place in the start-up order
    // (after the asset catalogue and the currencies).
    SetTutorial(false);
}

void MenuManager::Initialize() {
    // A second run would initialise the panels again and register each callback again.
    if (isInitialized) return;

    // The game panel registers its callbacks first, so it reacts ahead of the menu.
    for (Menu::PanelManager* panel : {static_cast<Menu::PanelManager*>(gamePanel.get()), failPanel.get(),
                                      successPanel.get(), static_cast<Menu::PanelManager*>(loadingPanel.get())})
        if (panel) panel->Initialize();
    // A missing panel is reported but does not stop the registration below; the callbacks test
    // each panel reference before using it.
    if (!gamePanel || !failPanel || !successPanel || !loadingPanel)
        engine::Debug::LogError("MenuManager: a panel reference (gamePanel, failPanel, successPanel or "
                                "loadingPanel) is not set");

    Events::EventManager* bus = MainManager::FindBus();
    // Leaving here keeps isInitialized false, so a later call runs the whole method again, panels
    // included.
    if (!bus) return;
    bus->Register(EventTypes::LevelStart, Callback(this, &MenuManager::LevelStart), false);
    bus->Register(EventTypes::LevelSuccess, Callback(this, &MenuManager::LevelSuccess), false);
    bus->Register(EventTypes::LevelFail, Callback(this, &MenuManager::LevelFail), false);
    bus->Register(EventTypes::LevelRestart, Callback(this, &MenuManager::LevelRestart), false);
    bus->Register(EventTypes::LevelFinish, Callback(this, &MenuManager::LevelFinish), false);
    bus->Register(EventTypes::LoadSceneStart, Callback(this, &MenuManager::LoadingStart), false);
    bus->Register(EventTypes::LoadSceneFinish, Callback(this, &MenuManager::LoadingFinish), false);
    bus->Register(EventTypes::LevelLoaded, Callback(this, &MenuManager::LevelLoaded), false);

    isInitialized = true;
}

void MenuManager::SetTutorial(bool active) {
    if (tutorial) tutorial->SetActive(active);
}

// ---- purchase badges ----

void MenuManager::ActivateCurrencyStatus(int index) {
    // The index is checked before CloseStatus runs, so a bad one leaves a badge already on display
    // untouched.
    if (index < 0 || static_cast<size_t>(index) >= CurrencyStatus.size() ||
        !CurrencyStatus[static_cast<size_t>(index)]) {
        engine::Debug::LogError("MenuManager.ActivateCurrencyStatus: no status badge " +
                                std::to_string(index) + "; ignored");
        return;
    }
    CloseStatus();
    CurrencyStatus[static_cast<size_t>(index)]->SetActive(true);
    // A newer badge gets its full second: the timer of an earlier one would hide it early.
    CancelInvoke("CloseStatus");
    // The string is the key that CancelInvoke uses above, so the two must stay identical; the
    // lambda is the work done when the time is up.
    Invoke("CloseStatus", kStatusTime, [this] { CloseStatus(); });
}

void MenuManager::CloseStatus() {
    for (auto& badge : CurrencyStatus)
        if (badge) badge->SetActive(false);
}

// ---- level events ----

void MenuManager::LevelLoaded(EventArgs*) {
    if (Settings()->controllerType != ControllerType::None) SetTutorial(true);
    // The callback holds a Ref and tests it because the menu may be gone when the delay ends.
    // Standings are read at that moment, so any pushed during the wait are included.
    Utility::Delayer::Delay(kLeaderBoardRefreshDelay, [menu = engine::Ref<MenuManager>(this)] {
        if (menu) menu->UpdateLeaderBoard();
    });
    const long long completed = StoredLevel::Get(); // the labels below stay within range
    // The stored number counts completed levels, so the current level is one more: with 4
    // completed the labels read 5 and 6.
    if (gamePanel && gamePanel->levelText) gamePanel->levelText->SetText(std::to_string(completed + 1));
    if (gamePanel && gamePanel->nextLevelText)
        gamePanel->nextLevelText->SetText(std::to_string(completed + 2));
}

void MenuManager::ShowLevelName(const std::string& name) {
    if (gamePanel && gamePanel->levelNameText) gamePanel->levelNameText->SetText(name);
}

void MenuManager::LevelStart(EventArgs*) {
    if (gamePanel && gamePanel->restartButton) gamePanel->restartButton->SetActive(true);
    SetTutorial(false);
    // Clearing both flags lets the next LevelFail or LevelSuccess through again.
    youWin = false;
    gameOver = false;
}

void MenuManager::LevelFail(EventArgs*) {
    engine::Debug::Log("Fail");
    // The first outcome stands: a fail that follows a success returns here, so only one result
    // panel is scheduled per level.
    if (youWin || gameOver) return;
    gameOver = true;
    ShowOutcome(false);
}

void MenuManager::LevelSuccess(EventArgs*) {
    engine::Debug::Log("Success");
    if (youWin || gameOver) return;
    youWin = true;
    ShowOutcome(true);
}

void MenuManager::ShowOutcome(bool won) {
    // The restart button goes at once, while everything in the callback below waits for the
    // configured delay.
    if (gamePanel && gamePanel->restartButton) gamePanel->restartButton->SetActive(false);
    const float delay = won ? Settings()->successPanelAppearTime : Settings()->failPanelAppearTime;
    Utility::Delayer::Delay(delay, [menu = engine::Ref<MenuManager>(this), won] {
        if (!menu) return;
        if (menu->gamePanel) menu->gamePanel->Disappear();
        // A missing result panel skips only its own Appear; the leaderboard still gets its
        // backdrop and moves to the centre.
        if (auto& panel = won ? menu->successPanel : menu->failPanel) panel->Appear(nullptr);
        menu->SetLeaderBoardBackdrop(true);
        menu->MoveLeaderBoard(menu->Center.get(), kResultScale);
    });
}

void MenuManager::LoadingStart(EventArgs* args) {
    // Without this, the refresh after the next load could draw the previous level's holes.
    m_standings.reset(); // the next level pushes its own
    SetLeaderBoardBackdrop(false);
    MoveLeaderBoard(anchorpos.get(), kPlayScale);
    // The count comes from PlayerCharts while the labels sit under LeaderSliders. SliderLabel
    // returns null for a slot without a slider, so the lists may differ in length.
    for (size_t i = 0; i < PlayerCharts.size(); ++i)
        if (engine::Text* label = SliderLabel(i)) label->SetText("");
    // The payload is passed on unchanged, because the loading panel reads from it whether the
    // level was finished or restarted.
    if (loadingPanel) loadingPanel->Appear(args);
}

void MenuManager::LoadingFinish(EventArgs*) {
    if (loadingPanel) loadingPanel->Disappear();
}

void MenuManager::LevelFinish(EventArgs*) {
    SetTutorial(false);
    ShowLevelName(""); // the next level names itself when it starts up
    StartCoroutine(PostLevelRestart());
}

void MenuManager::LevelRestart(EventArgs*) {
    ShowLevelName("");
    StartCoroutine(PostLevelRestart());
}

// Runs as a coroutine: the callers return at once and the lines after the wait follow half a
// second later.
engine::Coroutine MenuManager::PostLevelRestart() {
    co_await engine::WaitForSeconds(kPanelsRestoreDelay);
    // A level that starts by itself never waits for a tap, so it gets no tutorial overlay.
    if (Settings()->controllerType != ControllerType::None) SetTutorial(true);
    // Both result panels are told to go, whichever was shown, so this also serves a restart in
    // mid-level that showed neither.
    if (failPanel) failPanel->Disappear();
    if (successPanel) successPanel->Disappear();
    if (gamePanel) gamePanel->Appear(nullptr);
}

// ---- leaderboard ----

void MenuManager::SetLeaderBoardBackdrop(bool enabled) {
    if (!LeaderBoard) return;
    // Only the image component is switched, so the leaderboard's sliders and labels stay as they
    // are.
    if (auto* backdrop = LeaderBoard->GetComponent<engine::Image>()) backdrop->SetEnabled(enabled);
}

void MenuManager::MoveLeaderBoard(engine::Transform* to, float scale) {
    // A null target skips the scaling as well as the move, so the board never changes size without
    // a place to go.
    if (!LeaderBoard || !to) return;
    engine::Tweens::DOMove(LeaderBoard->transform(), to->position(), kLeaderBoardMoveTime);
    engine::Tweens::DOScale(LeaderBoard->transform(), scale, kLeaderBoardMoveTime);
}

// The label is the Text on the slider's first child, so the order of children in the scene
// matters. A missing slider, child or Text gives null, and callers must test for it.
engine::Text* MenuManager::SliderLabel(size_t slot) const {
    if (slot >= LeaderSliders.size() || !LeaderSliders[slot]) return nullptr;
    engine::Transform* slider = LeaderSliders[slot]->transform();
    if (slider->childCount() == 0) return nullptr;
    return slider->GetChild(0)->GetComponent<engine::Text>();
}

int MenuManager::TeamSlot(ColorType color) {
    switch (color) {
    case ColorType::Orange: return 0;
    case ColorType::Green: return 1;
    case ColorType::Purple: return 2;
    case ColorType::Blue: return 3;
    }
    // Reached by a value that is none of the four teams; the caller skips such a hole.
    return -1;
}

void MenuManager::ShowClock(const std::string& text) {
    if (counterText) counterText->SetText(text);
}

void MenuManager::ShowStandings(const std::vector<Menu::HoleStanding>& ranked) {
    // The copy is kept as well as drawn, so the delayed refresh after a load can repeat it without
    // the match.
    m_standings = ranked;
    UpdateLeaderBoard(ranked);
}

void MenuManager::UpdateLeaderBoard() {
    // A level that pushed no standings (no arena) leaves the leaderboard as it is.
    if (m_standings) UpdateLeaderBoard(*m_standings);
}

// Expects the leader first. The equality below holds only when the board's state is wrong, active
// without holes or hidden with some, so SetActive is called just on a change.
void MenuManager::UpdateLeaderBoard(const std::vector<Menu::HoleStanding>& holes) {
    // A level without holes (a grinder level) has no race to show.
    if (LeaderBoard && LeaderBoard->activeSelf() == holes.empty()) LeaderBoard->SetActive(!holes.empty());
    if (holes.empty()) return;
    // The leader's total becomes the full length of each slider. With totals 40, 30 and 10 the
    // maximum is 40 and the sliders show 40, 30 and 10 of it. The return above guarantees that
    // front() exists.
    const float leaderTotal = static_cast<float>(holes.front().total);
    for (auto& slider : LeaderSliders)
        if (slider) slider->SetMaxValue(leaderTotal);

    // Rank and slot are separate indexes: rank picks the place, slot picks the team's own chart,
    // slider and label. If Purple leads, chart 2 moves to LeaderPos[0] and slider 2 takes its
    // total.
    for (size_t rank = 0; rank < holes.size(); ++rank) {
        const auto [color, total] = holes[rank];
        const int slot = TeamSlot(color);
        // A hole of an unknown team is skipped but still uses up its rank, so the holes after it
        // keep their own places.
        if (slot < 0) continue;
        const auto k = static_cast<size_t>(slot);
        if (engine::Text* label = SliderLabel(k)) label->SetText(std::to_string(total));
        if (k < PlayerCharts.size() && PlayerCharts[k] && rank < LeaderPos.size() && LeaderPos[rank])
            engine::Tweens::DOLocalMove(PlayerCharts[k].get(), LeaderPos[rank]->localPosition(),
                                        kChartMoveTime);
        if (k < LeaderSliders.size() && LeaderSliders[k])
            LeaderSliders[k]->SetValue(static_cast<float>(total));
    }
}

} // namespace Kestrun::Managers

using Kestrun::Managers::MenuManager;
BY_COMPONENT(MenuManager)
