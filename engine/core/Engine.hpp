#pragma once
// The running game: the player loop's state, the loaded scenes and the engine systems
// (physics, tweens, input, rendering...) that hook into the frame. One Engine exists at a time;
// tests create one per fixture. Main thread only.
//
// One frame (Engine::Frame):
//   1. frame begin: systems read input; async scene operations requested earlier finish
//   2. fixed steps (accumulator, at most maxFixedSteps): pending Start, FixedUpdate, then each
//      system's FixedStep (the physics step and its contact calls)
//   3. pending Start, Update
//   4. coroutines waiting for a frame, seconds, a predicate or an operation
//   5. invokes that are due (Invoke / InvokeRepeating)
//   6. systems' Tweens (the tweening library)
//   7. LateUpdate, then systems' LateFrame (cameras follow after all motion)
//   8. end-of-frame coroutines
//   9. destroy queue; scene loads requested with LoadScene take effect
//  10. systems' Render

#include "engine/core/Component.hpp"
#include "engine/core/Coroutine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class MonoBehaviour;
struct SceneData;
class SceneManagerState;
class CoroutineScheduler;
class AssetCache;
class Project;

// A service that hooks into the frame; see Engine's header comment for the phase order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FrameBegin() {}
    virtual void FixedStep(float dt) {}
    virtual void Tweens(float dt) {}
    virtual void LateFrame() {}
    virtual void Render() {}
    // Called before a scene's objects are destroyed on unload.
    virtual void SceneUnloading(SceneData& scene) {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

struct EngineOptions {
    std::string assetRoot;           // folder holding project.json, scenes/, prefabs/, data/
    double frameTime = 1.0 / 60.0;   // the fixed frame time of Frame() without an argument
    int maxFixedSteps = 8;           // per frame; the rest of the backlog is dropped
    bool loadProject = true;         // read <assetRoot>/project.json if present
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet() { return s_current; }

    // Runs one frame of `dt` seconds (unscaled), or of the configured frame time.
    void Frame();
    void Frame(double dt);
    void Frames(int n);
    // Runs frames of the configured length until `seconds` of unscaled time have passed.
    void Seconds(double seconds);
    // Calls OnApplicationQuit everywhere, then unloads every scene. Idempotent.
    void Quit();

    const EngineOptions& options() const { return m_options; }
    std::string AssetPath(const std::string& relative) const;

    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    SceneManagerState& scenes() { return *m_scenes; }
    CoroutineScheduler& coroutines() { return *m_coroutines; }
    AssetCache& assets() { return *m_assets; }
    Project& project() { return *m_project; }

    // ---- engine-internal: called by GameObject/Component ----
    void ComponentBecameLive(Component& c);
    void ComponentBecameDead(Component& c);
    // Drops a component from the frame lists without callbacks (it is being deleted).
    void ForgetComponent(Component& c);
    void QueueDestroy(Object* o, double at);
    void DestroyNow(Object* o);
    // Invokes by name.
    void AddInvoke(MonoBehaviour* owner, std::string name, double first, double period,
                   std::function<void()> fn);
    void CancelInvoke(const MonoBehaviour* owner, const std::string* name);
    bool IsInvoking(const MonoBehaviour* owner, const std::string* name) const;
    void StopCoroutinesOf(const MonoBehaviour* owner);
    double timeExact() const { return m_time; }
    double realTimeExact() const { return m_realTime; }
    bool inFrame() const { return m_inFrame; }
    size_t liveUpdateCount() const;
    const std::vector<std::unique_ptr<EngineSystem>>& systemsForUnload() const { return m_systems; }

private:
    void RunPendingStarts();
    void RunList(int which);
    void CompactLists();
    void ProcessDestroyQueue();
    void RunInvokes();
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    void AddSystemPtr(std::type_index t, std::unique_ptr<EngineSystem> s);

    static Engine* s_current;
    // Bumped whenever the running engine's table of systems changes, and by each engine's start
    // and end (only one runs at a time): FindSystem's answers are current while it holds.
    static uint64_t s_systemTableEdits;
    template <class T>
    struct SystemMemo {
        uint64_t tableEdits = 0; // never a count of s_systemTableEdits (it starts at 1)
        T* system = nullptr;
    };
    EngineOptions m_options;
    double m_time = 0, m_realTime = 0, m_fixedAccumulator = 0, m_fixedTime = 0;
    bool m_inFrame = false;
    bool m_quit = false;

    std::vector<Component*> m_lists[3]; // update, fixed, late; null entries are tombstones
    bool m_listsDirty = false;
    std::vector<Ref<Component>> m_pendingStart;
    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<PendingDestroy> m_destroyQueue;
    struct InvokeEntry {
        Ref<MonoBehaviour> owner;
        std::string name;
        double due;
        double period; // <= 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> m_invokes;
    struct DestroyScratch {
        std::vector<Ref<GameObject>> subtree;
        std::vector<Component*> comps;
    };
    std::vector<std::unique_ptr<DestroyScratch>> m_destroyScratch; // one per nesting level
    size_t m_destroyDepth = 0;

    std::unique_ptr<SceneManagerState> m_scenes;
    std::unique_ptr<CoroutineScheduler> m_coroutines;
    std::unique_ptr<AssetCache> m_assets;
    std::unique_ptr<Project> m_project;
    std::unordered_map<std::type_index, EngineSystem*> m_systemByType;
    std::vector<std::unique_ptr<EngineSystem>> m_systems; // sorted by Order()
    std::vector<std::unique_ptr<EngineSystem>> m_pendingSystems; // made during a frame
    void MergePendingSystems();
};

template <class T>
T& Engine::System() {
    if (T* found = FindSystem<T>()) return *found;
    auto s = std::make_unique<T>();
    T& ref = *s;
    AddSystemPtr(typeid(T), std::move(s));
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    // The last answer for T, kept while no engine's table has changed (queries and the world's
    // sync ask for their system many times a frame; the table's key is hashed by type name).
    static SystemMemo<T> memo;
    if (memo.tableEdits == s_systemTableEdits) return memo.system;
    auto it = m_systemByType.find(typeid(T));
    T* found = it == m_systemByType.end() ? nullptr : static_cast<T*>(it->second);
    memo = {s_systemTableEdits, found};
    return found;
}

} // namespace engine
