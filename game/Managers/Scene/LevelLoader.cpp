/*
 * Gives LevelManager a component to run its load and unload coroutines on. Awake hands control to
 * the level manager, which starts both routines on a loader. The load in progress is mirrored in
 * two members so that OnDestroy can pass it to the hub.
 */
#include "game/Managers/Scene/LevelLoader.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Scene/LevelManager.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace Kestrun::Managers::Scene {

namespace {
// Waits for a load that outlived its loader, on the hub.
engine::Coroutine FinishLoad(engine::AsyncOperationPtr op, std::function<void()> callback) {
    // Both parameters are taken by value, so the coroutine owns them and needs nothing from the
    // destroyed loader.
    while (!op->isDone())
        co_await engine::WaitForNextFrame{};
    if (callback)
        callback();
}
} // namespace

void LevelLoader::Awake() {
    if (!levelManager) {
        engine::Debug::LogError("LevelLoader on \"" + name() + "\": no levelManager asset is set");
        return;
    }
    levelManager->Initialize();
}

// A finished load needs no handover, and on quitting the callback is dropped, as it is when no hub
// exists.
void LevelLoader::OnDestroy() {
    if (!m_pendingLoad || m_pendingLoad->isDone() || engine::Application::isQuitting)
        return;
    if (MainManager* hub = MainManager::Find())
        hub->StartCoroutine(FinishLoad(m_pendingLoad, std::move(m_pendingCallback)));
    m_pendingLoad.reset();
}

void LevelLoader::LoadLevel(Utility::SceneReference scene, engine::LoadSceneMode mode,
                            std::function<void()> callback) {
    StartCoroutine(LoadLevelRoutine(std::move(scene), mode, std::move(callback)));
}

void LevelLoader::UnloadLevel() {
    StartCoroutine(UnloadLevelRoutine());
}

engine::Coroutine LevelLoader::LoadLevelRoutine(Utility::SceneReference scene,
                                                engine::LoadSceneMode mode,
                                                std::function<void()> callback) {
    engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync(scene.ScenePath(), mode);
    if (!op)
        co_return; // the scene manager has logged why
    // There is room for one pending load: a second one on the same loader would replace the first,
    // which OnDestroy could then no longer hand over.
    m_pendingLoad = op;
    m_pendingCallback = callback;
    while (!op->isDone())
        co_await engine::WaitForNextFrame{};
    // Cleared before the callback runs, so whatever it sets off finds no load pending.
    m_pendingLoad.reset();
    m_pendingCallback = nullptr;
    if (callback)
        callback();
}

engine::Coroutine LevelLoader::UnloadLevelRoutine() {
    co_await engine::WaitForSeconds(1.f);
    engine::SceneManager::UnloadSceneAsync("LevelLoaderScene");
    Events::EventRunner::LoadSceneFinish();
}

} // namespace Kestrun::Managers::Scene

using Kestrun::Managers::Scene::LevelLoader;
BY_COMPONENT(LevelLoader)
