#pragma once
// MainManager: the start-up hub, in "ManagerScene", and the one place through which every part
// reaches the managers (MainManager::Instance()->...).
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

#include <array>
#include <functional>
#include <memory>
#include <string>

class AssetManager;
class ShopManager;

namespace Kestrun::Managers {

class AudioManager;
class CurrencyManager;
class GameManager;
class MenuManager;
class PoolingManager;
class SDKManager;
class SettingsManager;

class MainManager : public Utility::MonoSingleton<MainManager> {
public:
    // The places in the start-up order of the managers that are not part of the game yet.
    // Each place runs its initialiser, when one is set, at its position in Initialize. As each
    // manager lands it takes its place as a field of the hub and its entry here goes away.
    // The places of the managers that are fields already (asset catalogue, currencies, SDK
    // bridge, settings, sound catalogue) still take a stand-in, which a test sets to run in
    // the manager's place instead of it.
    enum class ManagerPlace {
        AssetManager,    // step 3: the asset catalogue
        CurrencyManager, // step 4: the currencies
        MenuManager,     // step 5: the menu and its panels, the game panel first
        SdkManager,      // step 6: the SDK bridge
        SettingsManager, // step 7: the settings (announce the stored vibration setting)
        AudioManager,    // step 9: the sound catalogue
        Count
    };
    void SetManagerInitializer(ManagerPlace place, std::function<void()> initialize);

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

    void Awake() override;
    // The start-up sequence; runs once.
    void Initialize();
    // Unloads the named scene one second of game time from now.
    void UnloadScene(const std::string& sceneName);
    engine::Coroutine UnloadRoutine(std::string sceneName);

    static void Reflect(engine::ClassBuilder<MainManager>& c);

private:
    void OnZelkorReady();
    void RegisterAppForNetworkAttribution() {}
    // Runs the stand-in of a place; false when none is set.
    bool RunPlace(ManagerPlace place);

    std::unique_ptr<Events::EventManager> eventManager;
    std::shared_ptr<::EditorGameSettings> editorGameSettings;
    Utility::RemoteConfigManager remoteConfigManager;
    std::string lastLoadedScene;
    engine::Ref<engine::GameObject> lastLoadedScenePrefab;
    std::array<std::function<void()>, static_cast<size_t>(ManagerPlace::Count)> m_places;
    bool m_initialized = false;
};

} // namespace Kestrun::Managers
