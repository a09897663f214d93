#pragma once
// Engine-internal state behind SceneManager. Not for game code.

#include "engine/core/Coroutine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class SceneManagerState {
public:
    explicit SceneManagerState(Engine& engine);
    ~SceneManagerState();

    std::vector<std::unique_ptr<SceneData>> scenes; // loaded scenes, in load order
    std::unique_ptr<SceneData> dontDestroyOnLoad;   // not counted in sceneCount
    int activeHandle = 0;

    SceneData* Find(int handle) const;
    SceneData* FindByName(const std::string& name) const;
    SceneData* FindByPath(const std::string& path) const;
    SceneData* FindByNameOrPath(const std::string& s) const;
    SceneData* Active() const { return Find(activeHandle); }
    // The active scene, creating an empty one when nothing is loaded.
    SceneData* EnsureActive();
    SceneData* Create(const std::string& name, const std::string& path, int buildIndex);
    bool SetActive(SceneData* scene);

    // Loads at once. Null with `error` set when the file could not be read as a scene.
    SceneData* LoadNow(const std::string& nameOrPath, LoadSceneMode mode, std::string& error);
    void UnloadNow(SceneData* scene);
    void UnloadAll();

    struct PendingOp {
        bool load = true;
        std::string nameOrPath;
        int handle = 0;
        LoadSceneMode mode = LoadSceneMode::Single;
        AsyncOperationPtr op;
    };
    std::vector<PendingOp> asyncOps;   // run at the start of the next frame
    std::vector<PendingOp> frameLoads; // LoadScene: run at the end of this frame
    void RunAsyncOps();
    void RunFrameLoads();
    void RunOp(PendingOp& op);

    struct Listener {
        int id;
        std::function<void(Scene, LoadSceneMode)> loaded;
        std::function<void(Scene)> unloaded;
        std::function<void(Scene, Scene)> activeChanged;
    };
    std::vector<Listener> listeners;
    int nextListenerId = 1;

private:
    Engine& m_engine;
    int m_nextHandle = 1;
};

} // namespace engine
