#pragma once
// LevelLoader: the one component of "LevelLoaderScene". At its creation it asks its level
// manager to load the current level; the level manager runs the load and the loader's own
// unload on it. The loader's scene goes away one second after the load began; a level load
// still running then is carried on by the hub, so its completion always runs.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Utility/SceneReference.hpp"

#include <functional>
#include <memory>

namespace Kestrun::Managers {
class LevelManager;
}

namespace Kestrun::Managers::Scene {

class LevelLoader : public engine::MonoBehaviour {
public:
    std::shared_ptr<LevelManager> levelManager;

    void Awake() override;
    void OnDestroy() override;

    void LoadLevel(Utility::SceneReference scene, engine::LoadSceneMode mode,
                   std::function<void()> callback);
    void UnloadLevel();
    // Loads the scene asynchronously, then calls `callback` (may be empty) in the frame the load
    // is done.
    engine::Coroutine LoadLevelRoutine(Utility::SceneReference scene, engine::LoadSceneMode mode,
                                       std::function<void()> callback);
    // One second later: unloads "LevelLoaderScene" and raises LoadSceneFinish.
    engine::Coroutine UnloadLevelRoutine();

    static void Reflect(engine::ClassBuilder<LevelLoader>& c) {
        c.Field("levelManager", &LevelLoader::levelManager);
    }

private:
    engine::AsyncOperationPtr m_pendingLoad;
    std::function<void()> m_pendingCallback;
};

} // namespace Kestrun::Managers::Scene
