/*
 * Starts and shuts down the single running engine, keeps its ordered list of systems, and destroys
 * objects. A destroy request waits in a queue until its time is reached, then goes through
 * DestroyNow, which picks the GameObject or the component path; an immediate destroy enters at
 * DestroyNow directly. Both paths share the m_destroying flag, set before callbacks run, so a
 * repeated request for something already being destroyed is dropped. Callbacks may re-enter this
 * code at nearly every step, which is why it works on weak handles, copied lists and indices.
 */
#include "engine/core/Engine.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/CoroutineScheduler.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/SceneManagerState.hpp"

#include <algorithm>
#include <cassert>
#include <filesystem>

namespace engine {

Engine* Engine::s_current = nullptr;
uint64_t Engine::s_systemTableEdits = 1;

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    assert(!s_current && "only one Engine may exist at a time");
    // Set before the subsystems are built, so code run by their constructors can already reach
    // Engine::Get().
    s_current = this;
    // Outdates every FindSystem memo, which could still hold a pointer to a system of an earlier
    // engine.
    ++s_systemTableEdits;
    Time::Reset();
    Application::isQuitting = false;
    Application::isPlaying = false;
    m_project = std::make_unique<Project>();
    m_coroutines = std::make_unique<CoroutineScheduler>();
    // Room in the frame's queues up front: invokes, starts and destroys queued in play then
    // allocate nothing.
    constexpr size_t kQueueReserve = 256;
    m_invokes.reserve(kQueueReserve);
    m_pendingStart.reserve(kQueueReserve);
    m_destroyQueue.reserve(kQueueReserve);
    m_destroyScratch.push_back(std::make_unique<DestroyScratch>());
    m_destroyScratch[0]->subtree.reserve(kQueueReserve);
    m_destroyScratch[0]->comps.reserve(kQueueReserve);
    m_scenes = std::make_unique<SceneManagerState>(*this);
    m_assets = std::make_unique<AssetCache>(*this);
    if (m_options.loadProject && !m_options.assetRoot.empty()) {
        const std::string path = AssetPath("project.json");
        std::error_code ec;
        // The error_code overload doesn't throw; if the path can't be examined, the load is
        // skipped like a missing file.
        if (std::filesystem::exists(path, ec)) {
            std::string err;
            if (!m_project->LoadFile(path, err)) Log::Error(err);
        }
    }
    // Read after the load, so a value from project.json takes effect; without one, the Project's
    // own default applies.
    Time::fixedDeltaTime = m_project->fixedDeltaTime;
}

Engine::~Engine() {
    // Quit callbacks need the scenes intact, so they run before the unload. s_current is cleared
    // only near the end because a live component's destructor looks up the engine to leave the
    // frame lists.
    Quit();
    m_scenes->UnloadAll();
    ProcessDestroyQueue();
    m_coroutines->Clear();
    m_invokes.clear();
    m_assets->Clear();
    m_pendingSystems.clear();
    m_systems.clear();
    m_systemByType.clear();
    ++s_systemTableEdits;
    m_scenes.reset();
    s_current = nullptr;
    Application::isPlaying = false;
}

Engine& Engine::Get() {
    assert(s_current && "no Engine is running");
    return *s_current;
}

std::string Engine::AssetPath(const std::string& relative) const {
    if (m_options.assetRoot.empty()) return relative;
    // With root "game", "project.json" becomes "game/project.json"; an absolute argument replaces
    // the root altogether.
    return (std::filesystem::path(m_options.assetRoot) / relative).string();
}

void Engine::AddSystemPtr(std::type_index t, std::unique_ptr<EngineSystem> s) {
    m_systemByType[t] = s.get();
    ++s_systemTableEdits;
    // A system made while the frame walks the list (a first tween started in a trigger call)
    // joins at the start of the next frame; it is usable at once through System<T>().
    if (m_inFrame) {
        m_pendingSystems.push_back(std::move(s));
        return;
    }
    m_systems.push_back(std::move(s));
    // Stable, so systems of equal Order() keep the order they were added in: adding an Order 0
    // system to orders 0, 0, 10 puts it third.
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::MergePendingSystems() {
    if (m_pendingSystems.empty()) return;
    for (auto& s : m_pendingSystems) m_systems.push_back(std::move(s));
    m_pendingSystems.clear();
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::Quit() {
    if (m_quit) return;
    // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once.
    m_quit = true;
    Application::isQuitting = true;
    // Handles are collected first because a callback may change the hierarchy; a component
    // destroyed meanwhile reads as null and is skipped.
    std::vector<Ref<Component>> all;
    auto visit = [&](auto& self, GameObject& go) -> void {
        for (auto& c : go.components()) all.emplace_back(c.get());
        for (auto& ch : go.children()) self(self, *ch);
    };
    for (auto& s : m_scenes->scenes)
        for (auto& r : s->roots) visit(visit, *r);
    if (m_scenes->dontDestroyOnLoad)
        for (auto& r : m_scenes->dontDestroyOnLoad->roots) visit(visit, *r);
    for (auto& c : all)
        if (c && c->m_awoken) c->OnApplicationQuit();
}

void Engine::QueueDestroy(Object* o, double at) {
    // An object merely queued isn't marked yet, so it can be queued twice; the entry due first
    // destroys it.
    if (!o || o->m_destroying) return;
    if (auto* t = dynamic_cast<Transform*>(o)) {
        Log::Error("Destroying the Transform of \"" + t->name() +
                   "\" is not allowed; destroy the GameObject instead");
        return;
    }
    m_destroyQueue.push_back({Ref<Object>(o), at});
}

void Engine::ProcessDestroyQueue() {
    // Destroying may queue more (OnDestroy calling Destroy); those due now run in this pass.
    for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
        // The tolerance absorbs rounding: an entry due at 0.5 runs when the time is 0.4999995.
        if (m_destroyQueue[i].at > m_time + 1e-6) continue;
        Object* o = m_destroyQueue[i].object.get();
        // Cleared before the call, which may grow the queue and move its entries; the null also
        // marks this one for removal below.
        m_destroyQueue[i].object = nullptr;
        if (o) DestroyNow(o);
    }
    std::erase_if(m_destroyQueue, [](const PendingDestroy& p) { return !p.object; });
}

void Engine::DestroyNow(Object* o) {
    if (!o || o->m_destroying) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponent(c);
}

// Marks the whole subtree, disables all of it, then calls OnDestroy throughout, and finally
// deletes the root, whose children go with it.
void Engine::DestroyGameObject(GameObject* go) {
    if (dynamic_cast<GameObject*>(go) == nullptr) return;
    Ref<GameObject> alive(go);
    // Scratch lists of this nesting level (a callback below may destroy more), kept with their
    // storage: destroying in play allocates nothing once they have held as much.
    if (m_destroyDepth == m_destroyScratch.size()) m_destroyScratch.push_back(std::make_unique<DestroyScratch>());
    // Stays valid when a nested destroy grows m_destroyScratch, since the vector holds pointers to
    // the scratch objects.
    DestroyScratch& scratch = *m_destroyScratch[m_destroyDepth];
    // Restores the depth on every way out, including the early return below.
    struct Level {
        size_t& depth;
        explicit Level(size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(m_destroyDepth);
    // Callbacks see the object as already gone from the hierarchy's point of view.
    std::vector<Ref<GameObject>>& subtree = scratch.subtree;
    subtree.clear();
    auto collect = [&](auto& self, GameObject* g) -> void {
        subtree.emplace_back(g);
        for (auto& ch : g->children()) self(self, ch.get());
    };
    collect(collect, go);
    for (auto& r : subtree) {
        // The whole subtree is marked before the first callback, so none of them can start
        // destroying one of these objects again.
        r->m_destroying = true;
        for (auto& c : r->components()) c->m_destroying = true;
    }
    // OnDisable for every live component, then OnDestroy for every awoken one.
    for (auto& r : subtree) {
        GameObject* g = r.get();
        if (!g) continue;
        std::vector<Component*>& comps = scratch.comps;
        comps.clear();
        for (auto& c : g->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
                StopCoroutinesOf(mb);
                CancelInvoke(mb, nullptr);
            }
            if (c->m_isLive) ComponentBecameDead(*c);
        }
        g->m_activeInHierarchy = false;
    }
    // A separate pass, so no OnDestroy runs until the whole subtree has been through its
    // disabling.
    for (auto& r : subtree) {
        GameObject* g = r.get();
        if (!g) continue;
        std::vector<Component*>& comps = scratch.comps;
        comps.clear();
        for (auto& c : g->components()) comps.push_back(c.get());
        for (Component* c : comps)
            if (c->m_awoken) c->OnDestroy();
    }
    // A callback may have destroyed an ancestor, which deletes this object too.
    if (!alive) return;
    go->ReleaseFromOwner().reset();
}

void Engine::DestroyComponent(Component* c) {
    // QueueDestroy already refuses a Transform, but an immediate destroy doesn't pass through
    // there.
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->m_gameObject;
    c->m_destroying = true;
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
        StopCoroutinesOf(mb);
        CancelInvoke(mb, nullptr);
    }
    Ref<Component> alive(c);
    if (c->m_isLive) ComponentBecameDead(*c);
    if (alive && c->m_awoken) c->OnDestroy();
    if (!alive) return;
    auto& v = go->m_components;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            // Taken out before the erase, so the destructor runs at the end of this block, when
            // the list and the edit count are already up to date.
            auto owned = std::move(*it);
            v.erase(it);
            ++GameObject::s_componentEditCount;
            break;
        }
}

} // namespace engine
