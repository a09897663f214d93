/*
 * Runs the in-play HUD from bus events and button presses. Initialize fades the panel in,
 * registers the callbacks and then builds one counter per entry of the currency list, in list
 * order, so a currency id also serves as an index into currencyPanels. Money events and level
 * loads write the currency manager's balances into those counters. The level callbacks and the
 * restart button share restartCooldown, and the level callbacks also switch the tutorial hints off
 * and on.
 */
#include "game/Managers/Menu/GamePanel.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Instantiate.hpp"
#include "game/Managers/Assets/AssetManager.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/BoolArgs.hpp"
#include "game/Managers/Events/CurrencyArgs.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Prefs/SettingsManager.hpp"

namespace Kestrun::Managers::Menu {

using Events::Callback;
using Events::EventArgs;
using Events::EventRunner;

void GamePanel::Reflect(engine::ClassBuilder<GamePanel>& c) {
    c.Base<PanelManager>();
    c.Field("restartButton", &GamePanel::restartButton)
        .Field("tutorialPanels", &GamePanel::tutorialPanels)
        .Field("levelText", &GamePanel::levelText)
        .Field("nextLevelText", &GamePanel::nextLevelText)
        .Field("levelNameText", &GamePanel::levelNameText)
        .Field("progressBarFillImage", &GamePanel::progressBarFillImage)
        .Field("vibImage", &GamePanel::vibImage)
        .Field("currencyParent", &GamePanel::currencyParent);
    // Handlers are registered under these strings, so a button bound by name in scene data depends
    // on the exact spelling.
    c.Handler("HandleVibChangeButton", &GamePanel::HandleVibChangeButton)
        .Handler("HandleStartPlaying", &GamePanel::HandleStartPlaying)
        .Handler("HandleRestartButton", &GamePanel::HandleRestartButton);
}

void GamePanel::Initialize() {
    PanelManager::Initialize();
    Appear(nullptr);

    Events::EventManager* bus = MainManager::FindBus();
    // Without a bus the panel still appears, but this return also skips the counters and the
    // tutorial hint below.
    if (!bus) return;
    bus->Register(EventTypes::VibrationChange, Callback(this, &GamePanel::VibChange), false);
    // Earning and spending share one callback: it shows the resulting balance, so the direction of
    // the change does not matter.
    bus->Register(EventTypes::CurrencySpent, Callback(this, &GamePanel::SpendMoney), false);
    bus->Register(EventTypes::CurrencyEarned, Callback(this, &GamePanel::SpendMoney), false);
    bus->Register(EventTypes::LevelStart, Callback(this, &GamePanel::LevelStart), false);
    bus->Register(EventTypes::LevelFinish, Callback(this, &GamePanel::LevelRestart), false);
    bus->Register(EventTypes::LevelRestart, Callback(this, &GamePanel::LevelRestart), false);
    bus->Register(EventTypes::LevelLoaded, Callback(this, &GamePanel::LevelLoaded), false);

    MakeCounters();
    ActivateTutorialPanel();
}

void GamePanel::MakeCounters() {
    MainManager* hub = MainManager::Find();
    const engine::GameObject* counterTemplate =
        hub && hub->AssetManager() ? hub->AssetManager()->GetPrefab("CurrencyUI") : nullptr;
    if (!counterTemplate) {
        engine::Debug::LogError("GamePanel: the asset catalogue has no \"CurrencyUI\" template; "
                                "no currency counters are shown");
        return;
    }
    // A template was found, which proves hub is not null, so it is used here without a further
    // test.
    if (!hub->CurrencyManager() || !currencyParent) {
        engine::Debug::LogError("GamePanel: the currency list or currencyParent is missing; "
                                "no currency counters are shown");
        return;
    }
    for (const auto& currency : hub->CurrencyManager()->currencies) {
        // Made under the parent at once: a UI element takes its place from its anchored
        // position when it wakes, so one woken outside the canvas would land off screen.
        engine::GameObject* copy = engine::Instantiate(counterTemplate, currencyParent->position(),
                                                       currencyParent->rotation(), currencyParent.get());
        auto* counter = copy ? copy->GetComponent<CurrencyUI>() : nullptr;
        // A copy without the component is destroyed rather than left on the canvas. The loop then
        // stops, because each further copy would come from the same template.
        if (!counter) {
            engine::Debug::LogError("GamePanel: the \"CurrencyUI\" template has no CurrencyUI component");
            if (copy) engine::Destroy(copy);
            return;
        }
        // The push order must stay the list order: CounterOf and LevelLoaded find a counter by its
        // position alone.
        currencyPanels.push_back(counter);
        copy->transform()->SetParent(currencyParent.get(), true);
        counter->Initialize(currency.currencyImage, currency.currencySign, currency.currencyAmount);
    }
}

void GamePanel::ActivateTutorialPanel() {
    MainManager* hub = MainManager::Find();
    const auto* settings = hub ? hub->EditorGameSettings() : nullptr;
    if (!settings || settings->controllerType == ControllerType::None) return;
    // The first hint belongs to value 1, so value 1 gives index 0 and value 3 gives index 2. None
    // has left above, and the size test below catches a list that is too short.
    const size_t index = static_cast<size_t>(settings->controllerType) - 1;
    if (index >= tutorialPanels.size() || !tutorialPanels[index]) {
        engine::Debug::LogError("GamePanel: tutorialPanels has no hint for controller type " +
                                std::string(engine::EnumName(settings->controllerType)));
        return;
    }
    tutorialPanels[index]->SetActive(true);
}

// The negative test comes before the cast, since -1 as size_t would be a huge number. With two
// counters, ids 0 and 1 return a counter, while -1 and 2 log an error and return null.
CurrencyUI* GamePanel::CounterOf(int currencyId, const char* caller) const {
    if (currencyId < 0 || static_cast<size_t>(currencyId) >= currencyPanels.size() ||
        !currencyPanels[static_cast<size_t>(currencyId)]) {
        engine::Debug::LogError(std::string("GamePanel.") + caller + ": currency id " +
                                std::to_string(currencyId) + " has no counter; ignored");
        return nullptr;
    }
    return currencyPanels[static_cast<size_t>(currencyId)].get();
}

void GamePanel::VibChange(EventArgs* args) {
    // The cast gives null for a missing payload as well as for one of another type, so either
    // leaves the icon as it was.
    const auto* flag = dynamic_cast<Events::BoolArgs*>(args);
    MainManager* hub = MainManager::Find();
    auto* assets = hub ? hub->AssetManager() : nullptr;
    if (!flag || !vibImage || !assets) return;
    vibImage->sprite = assets->GetSprite(flag->value ? "VibOn" : "VibOff");
}

void GamePanel::SpendMoney(EventArgs* args) {
    const auto* change = dynamic_cast<Events::CurrencyArgs*>(args);
    if (!change) return;
    MainManager* hub = MainManager::Find();
    auto* currencies = hub ? hub->CurrencyManager() : nullptr;
    // Each lookup runs only if the one before succeeded. The currency supplies the balance and
    // CounterOf the widget to show it, so nothing is drawn unless both exist for the same id.
    auto* currency =
        currencies ? currencies->GetCurrency(change->currencyId, "GamePanel.SpendMoney") : nullptr;
    CurrencyUI* counter = currency ? CounterOf(change->currencyId, "SpendMoney") : nullptr;
    if (!counter) return;
    // The balance callbacks ran first: the counter shows the balance, not the payload.
    if (change->addIncrementally) counter->SetCurrencyIncremental(currency->currencyAmount);
    else counter->SetCurrency(currency->currencyAmount);
}

// Hides each hint in the list, so it need not know which one the settings had switched on.
void GamePanel::LevelStart(EventArgs*) {
    for (auto& hint : tutorialPanels)
        if (hint) hint->SetActive(false);
}

void GamePanel::LevelRestart(EventArgs*) {
    restartCooldown = true;
    // LevelStart hid the hint, so it is put back here for the level to come.
    ActivateTutorialPanel();
}

void GamePanel::LevelLoaded(EventArgs*) {
    restartCooldown = false;
    // The progress bar belongs to levels that drive it: such a level shows it when it sets up,
    // after this.
    if (progressBarFillImage) progressBarFillImage->gameObject()->SetActive(false);
    MainManager* hub = MainManager::Find();
    auto* currencies = hub ? hub->CurrencyManager() : nullptr;
    if (!currencies) return;
    // The loop ends at the shorter list, so currencies whose counters could not be made are passed
    // over. Balances are set directly here, without the incremental path that SpendMoney may take.
    for (size_t i = 0; i < currencies->currencies.size() && i < currencyPanels.size(); ++i)
        if (currencyPanels[i]) currencyPanels[i]->SetCurrency(currencies->currencies[i].currencyAmount);
}

// Requests the opposite of the current setting. The icon is not touched here; VibChange sets it
// from the event's payload.
void GamePanel::HandleVibChangeButton() {
    MainManager* hub = MainManager::Find();
    auto* settings = hub ? hub->SettingsManager() : nullptr;
    if (settings) settings->ChangeVib(!settings->VibOn());
}

void GamePanel::HandleStartPlaying() { EventRunner::LevelStart(); }

void GamePanel::HandleRestartButton() {
    // A press during the cooldown is dropped, not queued, so the player has to press again once
    // LevelLoaded has cleared the flag.
    if (!restartCooldown) EventRunner::LoadSceneStart(false);
}

} // namespace Kestrun::Managers::Menu

using Kestrun::Managers::Menu::GamePanel;
BY_COMPONENT(GamePanel)
