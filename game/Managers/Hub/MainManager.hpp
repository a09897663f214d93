#pragma once
// MainManager: the start-up hub, in "ManagerScene", and the one place through which every part
// reaches the managers.
//
// Reaching the hub: MainManager::Find() (or MainManager::FindBus() for the bus alone) finds the
// loaded hub and never creates one. A level played without "ManagerScene" gets null and one
// logged error naming the missing hub, and does what it can without managers. The creating
// MainManager::Instance() belongs to the start-up sweep alone.
//
// At creation it loads the settings, asks for 60 frames per second with vsync off and starts
// the publisher SDK. When the SDK reports ready (or the start-up sweep calls it), Initialize
// creates the event bus, initialises the managers in their fixed order and loads
// "LevelLoaderScene". Initialize runs once; later calls do nothing, so no manager registers
// twice.

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Hub/EditorGameSettings.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Sdk/RemoteConfigManager.hpp"
#include "game/Utility/MonoSingleton.hpp"

#include <functional>
#include <memory>
#include <string>

class AssetManager;
class ShopManager;

namespace Kestrun::Managers {

namespace Menu {
class MatchHud;
}
class AudioManager;
class CurrencyManager;
class GameManager;
class MenuManager;
class PoolingManager;
class SDKManager;
class SettingsManager;

class MainManager : public Utility::MonoSingleton<MainManager> {
public:
    // ---- editor references (set in ManagerScene) ----
    engine::Ref<Managers::GameManager> gameManager;
    engine::Ref<Managers::PoolingManager> poolingManager;
    std::shared_ptr<Managers::CurrencyManager> currencyManager;
    std::shared_ptr<::AssetManager> assetManager;
    std::shared_ptr<::ShopManager> shopManager;
    engine::Ref<Managers::SDKManager> sdkManager;
    std::shared_ptr<Managers::SettingsManager> settingsManager;
    engine::Ref<Managers::AudioManager> audioManager;
    // The active menu found when Initialize runs (step 1).
    engine::Ref<Managers::MenuManager> menuManager;

    Managers::GameManager* GameManager() const;
    Managers::MenuManager* MenuManager() const;
    // What the match shows on screen (the menu's clock and leaderboard); null without a menu.
    virtual Menu::MatchHud* Hud() const;
    void SetMenuManager(Managers::MenuManager* menu);
    Managers::PoolingManager* PoolingManager() const;
    Managers::CurrencyManager* CurrencyManager() const { return currencyManager.get(); }
    ::AssetManager* AssetManager() const { return assetManager.get(); }
    ::ShopManager* ShopManager() const { return shopManager.get(); }
    Managers::SDKManager* SdkManager() const;
    Managers::SettingsManager* SettingsManager() const { return settingsManager.get(); }
    Managers::AudioManager* AudioManager() const;
    Utility::RemoteConfigManager* RemoteConfigManager() { return &remoteConfigManager; }
    // Null until Initialize has created the bus.
    Events::EventManager* EventManager() const { return eventManager.get(); }
    // The settings asset of resources/Managers; defaults (with an error logged) when the
    // folder holds none.
    ::EditorGameSettings* EditorGameSettings() const { return editorGameSettings.get(); }

    // The path of the level scene loaded last (scene levels), or of the holder scene that
    // receives level templates. Written and read by the level manager.
    const std::string& LastLoadedScene() const { return lastLoadedScene; }
    void SetLastLoadedScene(const std::string& path) { lastLoadedScene = path; }
    // The copy of the level template loaded last; empty before the first template level.
    engine::GameObject* LastLoadedScenePrefab() const { return lastLoadedScenePrefab.get(); }
    void SetLastLoadedScenePrefab(engine::GameObject* copy) { lastLoadedScenePrefab = copy; }

    bool isInitialized() const { return m_initialized; }

    // The loaded hub, never created. Null when none is loaded, with one error logged (again
    // only after a hub has been found in between).
    static MainManager* Find();
    // The hub's bus; null (with the same error) without a hub, and null before Initialize.
    static Events::EventManager* FindBus();

    void Awake() override;
    // The start-up sequence; runs once.
    void Initialize();
    // Unloads the named scene one second of game time from now.
    void UnloadScene(const std::string& sceneName);
    engine::Coroutine UnloadRoutine(std::string sceneName);

    static void Reflect(engine::ClassBuilder<MainManager>& c);

protected:
    // A hub that skips the start-up (a component tested alone) overrides Awake and sets these
    // itself: the bus and the settings are all a level component asks of the hub besides its
    // managers, which such a hub leaves unset.
    std::unique_ptr<Events::EventManager> eventManager;
    std::shared_ptr<::EditorGameSettings> editorGameSettings;

private:
    void OnZelkorReady();
    void RegisterAppForNetworkAttribution() {}

    Utility::RemoteConfigManager remoteConfigManager;
    std::string lastLoadedScene;
    engine::Ref<engine::GameObject> lastLoadedScenePrefab;
    bool m_initialized = false;
};

} // namespace Kestrun::Managers
