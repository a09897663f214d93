#pragma once
// GamePanel: the in-play HUD: level numbers, one counter per currency, the progress bar, the
// restart and vibration buttons and the tutorial hint of the configured controls. It fades in
// at start-up and registers its bus callbacks ahead of the menu's, so on an event both handle,
// the panel runs first.
//
// The restart cooldown is a flag: set when the transition has closed (LevelFinish or
// LevelRestart) and cleared when the next level has loaded; in between the restart button
// does nothing.

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/Managers/Menu/CurrencyUI.hpp"
#include "game/Managers/Menu/FillPanel.hpp"
#include "game/Managers/Menu/PanelManager.hpp"

#include <vector>

namespace Kestrun::Managers::Menu {

class GamePanel : public PanelManager {
public:
    engine::Ref<engine::GameObject> restartButton;
    // One hint per controller type other than None: index = ControllerType value - 1.
    std::vector<engine::Ref<engine::GameObject>> tutorialPanels;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Text> levelNameText; // the level's name, under its number
    std::vector<engine::Ref<CurrencyUI>> currencyPanels; // by currency id, made by Initialize
    engine::Ref<Utility::FillPanel> progressBarFillImage; // hidden at each level load
    engine::Ref<engine::Image> vibImage;
    engine::Ref<engine::Transform> currencyParent;
    bool restartCooldown = false;
    engine::CoroutineHandle restartCooldownRoutine;

    // Fades in, registers the bus callbacks, makes the currency counters and shows the hint.
    void Initialize() override;
    void ActivateTutorialPanel();

    // Bus callbacks.
    void VibChange(Events::EventArgs* args);
    void SpendMoney(Events::EventArgs* args); // CurrencyEarned and CurrencySpent
    void LevelStart(Events::EventArgs* args);
    void LevelRestart(Events::EventArgs* args); // LevelFinish and LevelRestart
    void LevelLoaded(Events::EventArgs* args);

    // Button handlers.
    void HandleVibChangeButton();
    void HandleStartPlaying();
    void HandleRestartButton();

    // The counter of a currency, or null (with an error naming `caller`) for an id outside
    // the list.
    CurrencyUI* CounterOf(int currencyId, const char* caller) const;

    static void Reflect(engine::ClassBuilder<GamePanel>& c);

private:
    void MakeCounters();
};

} // namespace Kestrun::Managers::Menu
