#pragma once
// Loading and unloading scenes.
//
// LoadScene takes effect at the end of the current frame (or at once when called outside a
// frame, as the app does at start-up). LoadSceneAsync and UnloadSceneAsync return an
// operation that is done on a later frame, never inside the call; the work happens at the
// start of the next frame. A Single load unloads every other scene except the objects kept
// with DontDestroyOnLoad.

#include "engine/core/Coroutine.hpp"
#include "engine/core/Scene.hpp"

#include <functional>
#include <string>

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    static void LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(const std::string& nameOrPath,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& nameOrPath);
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);
    // Unloads at once: OnDisable/OnDestroy of its objects run inside this call.
    static bool UnloadScene(const std::string& nameOrPath);
    static bool UnloadScene(Scene scene);
    // Loads at once and returns the scene (invalid when the file could not be loaded).
    static Scene LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene created at runtime.
    static Scene CreateScene(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByPath(const std::string& path);
    static Scene GetSceneByBuildIndex(int index);
    static int sceneCountInBuildSettings();
    static void MoveGameObjectToScene(GameObject* go, Scene scene);

    // Listeners, called after a scene is in place / after it is gone / when the active changes.
    static int AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> fn);
    static int AddSceneUnloaded(std::function<void(Scene)> fn);
    static int AddActiveSceneChanged(std::function<void(Scene, Scene)> fn);
    static void RemoveListener(int id);
};

} // namespace engine
