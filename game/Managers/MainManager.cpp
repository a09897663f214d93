#include "game/Managers/MainManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/scene/Assets.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/Managers/GameManager.hpp"
#include "game/Managers/PoolingManager.hpp"

namespace Kestrun::Managers {

namespace {
void FixFrameRate() {
    engine::Application::targetFrameRate = 60;
    engine::QualitySettings::vSyncCount = 0;
}
} // namespace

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
        .Field("poolingManager", &MainManager::poolingManager);
}

Managers::GameManager* MainManager::GameManager() const {
    return gameManager.get();
}
Managers::PoolingManager* MainManager::PoolingManager() const {
    return poolingManager.get();
}

void MainManager::OnZelkorReady() {
    Initialize();
}

void MainManager::SetManagerInitializer(ManagerPlace place, std::function<void()> initialize) {
    const auto i = static_cast<size_t>(place);
    if (i < m_places.size())
        m_places[i] = std::move(initialize);
}

void MainManager::RunPlace(ManagerPlace place) {
    if (auto& init = m_places[static_cast<size_t>(place)])
        init();
}

void MainManager::Initialize() {
    // Both the SDK's ready notice and the start-up sweep arrive here; only the first runs.
    if (m_initialized)
        return;
    m_initialized = true;

    // 1. The menu manager is found here once it is part of the game.
    // 2. The bus, ready before any manager registers.
    eventManager = std::make_unique<Events::EventManager>();
    eventManager->Initialize();
    RunPlace(ManagerPlace::AssetManager);    // 3
    RunPlace(ManagerPlace::CurrencyManager); // 4
    RunPlace(ManagerPlace::MenuManager);     // 5
    RunPlace(ManagerPlace::SdkManager);      // 6
    RunPlace(ManagerPlace::SettingsManager); // 7
    // 8. The pool registers its reset ahead of the game manager's reload.
    if (poolingManager)
        poolingManager->Initialize();
    else
        engine::Debug::LogError(
            "MainManager: the poolingManager reference is not set in ManagerScene");
    RunPlace(ManagerPlace::AudioManager); // 9
    // 10. The game manager registers for LevelLoaded before the loader scene is asked for.
    if (gameManager)
        gameManager->Initialize();
    else
        engine::Debug::LogError(
            "MainManager: the gameManager reference is not set in ManagerScene");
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
