/*
 * Start launches one coroutine that clears the loaded scenes by index, makes sure the manager
 * scene is present, and only then initialises the hub. Each wait is spread over frames, so the
 * steps run strictly one after another.
 */
#include "game/Managers/Scene/SceneUnloader.hpp"

#include "engine/core/SceneManager.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace Kestrun::Managers::Scene {

void SceneUnloader::Start() {
    StartCoroutine(UnloadScenes());
}

engine::Coroutine SceneUnloader::UnloadScenes() {
    using engine::SceneManager;
    bool managerSceneExist = false;
    int z = 0;
    // z advances only past scenes that stay. With EmptyScene, A and B loaded, A goes at index 1, B
    // slides into index 1, and the loop ends once the count is 1.
    while (z < SceneManager::sceneCount()) {
        const engine::Scene scene = SceneManager::GetSceneAt(z);
        const std::string name = scene.name();
        if (name == "EmptyScene") {
            ++z;
        } else if (name == "ManagerScene") {
            ++z;
            managerSceneExist = true;
        } else {
            // The following scenes move down one position once this one is gone.
            engine::AsyncOperationPtr op = SceneManager::UnloadSceneAsync(scene);
            if (!op) {
                ++z; // cannot be unloaded (logged); step over it rather than spin
                continue;
            }
            while (!op->isDone())
                co_await engine::WaitForNextFrame{};
        }
    }
    if (!managerSceneExist) {
        engine::AsyncOperationPtr op =
            SceneManager::LoadSceneAsync("ManagerScene", engine::LoadSceneMode::Additive);
        // Without a load operation the routine stops here, leaving the hub uninitialised and
        // EmptyScene loaded.
        if (!op)
            co_return;
        while (!op->isDone())
            co_await engine::WaitForNextFrame{};
    }
    // Instance() creates a bare hub when it finds none, so the manager scene has to be loaded by
    // now.
    MainManager::Instance()->Initialize();
    SceneManager::UnloadSceneAsync("EmptyScene");
}

} // namespace Kestrun::Managers::Scene

using Kestrun::Managers::Scene::SceneUnloader;
BY_COMPONENT(SceneUnloader)
