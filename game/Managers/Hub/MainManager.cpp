#include "game/Managers/Hub/MainManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Managers/Assets/AssetManager.hpp"
#include "game/Managers/Audio/AudioManager.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Game/GameManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"
#include "game/Managers/Sdk/SDKManager.hpp"
#include "game/Managers/Prefs/SettingsManager.hpp"
#include "engine/core/Find.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "game/Managers/Currencies/ShopManager.hpp"

namespace Kestrun::Managers {

namespace {
void FixFrameRate() {
    engine::Application::targetFrameRate = 60;
    engine::QualitySettings::vSyncCount = 0;
}
// Initialises a manager referenced from ManagerScene, or reports the missing reference.
template <class M> void InitializeManager(M* manager, const char* field) {
    if (manager)
        manager->Initialize();
    else
        engine::Debug::LogError(std::string("MainManager: the ") + field +
                                " reference is not set in ManagerScene");
}
} // namespace

MainManager* MainManager::Find() {
    // One error per stretch without a hub: a level without the manager scene asks every frame.
    static bool reported = false;
    MainManager* hub = MonoSingleton<MainManager>::Find();
    if (hub) {
        reported = false;
    } else if (!reported) {
        reported = true;
        engine::Debug::LogError("MainManager: no hub is loaded (\"ManagerScene\" is missing); "
                                "level code runs without the managers and the bus");
    }
    return hub;
}

Events::EventManager* MainManager::FindBus() {
    MainManager* hub = Find();
    return hub ? hub->EventManager() : nullptr;
}

void MainManager::Awake() {
    auto settings = engine::Resources::LoadAll<::EditorGameSettings>("Managers");
    if (settings.empty()) {
        engine::Debug::LogError(
            "MainManager: resources/Managers holds no EditorGameSettings asset; "
            "the default settings are used");
        editorGameSettings = std::make_shared<::EditorGameSettings>();
    } else {
        editorGameSettings = settings.front();
    }

    FixFrameRate();
    engine::PublisherSdk& sdk = engine::PublisherSdk::Get();
    // The SDK outlives scenes; a hub destroyed before the notice must not be called.
    sdk.AddReadyListener([hub = engine::Ref<MainManager>(this)] {
        if (hub)
            hub->OnZelkorReady();
    });
    sdk.Initialize(nullptr);
    FixFrameRate();
}

void MainManager::Reflect(engine::ClassBuilder<MainManager>& c) {
    c.Field("gameManager", &MainManager::gameManager)
        .Field("poolingManager", &MainManager::poolingManager)
        .Field("currencyManager", &MainManager::currencyManager)
        .Field("assetManager", &MainManager::assetManager)
        .Field("shopManager", &MainManager::shopManager)
        .Field("sdkManager", &MainManager::sdkManager)
        .Field("settingsManager", &MainManager::settingsManager)
        .Field("audioManager", &MainManager::audioManager);
}

Managers::GameManager* MainManager::GameManager() const {
    return gameManager.get();
}
Managers::MenuManager* MainManager::MenuManager() const {
    return menuManager.get();
}
Menu::MatchHud* MainManager::Hud() const {
    return menuManager.get();
}
void MainManager::SetMenuManager(Managers::MenuManager* menu) {
    menuManager = menu;
}
Managers::PoolingManager* MainManager::PoolingManager() const {
    return poolingManager.get();
}
Managers::SDKManager* MainManager::SdkManager() const {
    return sdkManager.get();
}
Managers::AudioManager* MainManager::AudioManager() const {
    return audioManager.get();
}

void MainManager::OnZelkorReady() {
    Initialize();
}

void MainManager::Initialize() {
    // Both the SDK's ready notice and the start-up sweep arrive here; only the first runs.
    if (m_initialized)
        return;
    m_initialized = true;

    // 1. The active menu of the loaded scenes.
    menuManager = engine::FindObjectOfType<Managers::MenuManager>();
    // 2. The bus, ready before any manager registers.
    eventManager = std::make_unique<Events::EventManager>();
    eventManager->Initialize();
    // 3. The asset catalogue, first: the menu's set-up asks it for its templates and icons.
    InitializeManager(assetManager.get(), "assetManager");
    // 4. The currencies, before the menu, so their balance callbacks run ahead of the counters.
    InitializeManager(currencyManager.get(), "currencyManager");
    // 5. The menu: it initialises its panels, the game panel first, then registers its own.
    InitializeManager(menuManager.get(), "menuManager");
    // 6. The SDK bridge, before the game manager: notices carry "Level" before it changes.
    InitializeManager(sdkManager.get(), "sdkManager");
    // 7. The settings announce the stored vibration setting to the game panel.
    InitializeManager(settingsManager.get(), "settingsManager");
    // 8. The pool registers its reset ahead of the game manager's reload.
    InitializeManager(poolingManager.get(), "poolingManager");
    // 9. The sound catalogue.
    InitializeManager(audioManager.get(), "audioManager");
    // 10. The game manager registers for LevelLoaded before the loader scene is asked for.
    InitializeManager(gameManager.get(), "gameManager");
    // 11.
    engine::SceneManager::LoadScene("LevelLoaderScene", engine::LoadSceneMode::Additive);
}

void MainManager::UnloadScene(const std::string& sceneName) {
    StartCoroutine(UnloadRoutine(sceneName));
}

engine::Coroutine MainManager::UnloadRoutine(std::string sceneName) {
    co_await engine::WaitForSeconds(1.f);
    engine::SceneManager::UnloadScene(sceneName);
}

} // namespace Kestrun::Managers

using Kestrun::Managers::MainManager;
BY_COMPONENT(MainManager)
