/*
 * Loads, unloads and switches scenes, and searches the objects in them. SceneManager's static
 * functions are a thin front over the engine's single SceneManagerState, which owns the scene
 * list, the active handle, the listeners and two queues of pending work. Requests made during a
 * frame wait in frameLoads or asyncOps until RunFrameLoads or RunAsyncOps passes them to RunOp,
 * which calls LoadNow or UnloadNow. Callbacks run in the middle of both and may change the scene
 * list, so code here keeps integer handles and looks the scene up again instead of trusting a
 * SceneData pointer.
 */
#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/JsonFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/SceneLoader.hpp"
#include "engine/core/SceneManagerState.hpp"

#include <filesystem>

namespace engine {

// ---- state ----

SceneManagerState::SceneManagerState(Engine& engine) : m_engine(engine) {
    // This scene takes a handle like the others but stays outside the scenes list, so sceneCount,
    // lookups by name or path and a Single load pass over it.
    dontDestroyOnLoad = std::make_unique<SceneData>();
    dontDestroyOnLoad->handle = m_nextHandle++;
    dontDestroyOnLoad->name = "DontDestroyOnLoad";
    dontDestroyOnLoad->isLoaded = true;
}

SceneManagerState::~SceneManagerState() = default;

// The one lookup that also covers dontDestroyOnLoad. Returns null once a scene has been unloaded,
// which callers use to detect that a callback removed it.
SceneData* SceneManagerState::Find(int handle) const {
    for (auto& s : scenes)
        if (s->handle == handle) return s.get();
    if (dontDestroyOnLoad && dontDestroyOnLoad->handle == handle) return dontDestroyOnLoad.get();
    return nullptr;
}
SceneData* SceneManagerState::FindByName(const std::string& name) const {
    for (auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}
SceneData* SceneManagerState::FindByPath(const std::string& path) const {
    // Scenes made by CreateScene have an empty path, so an empty argument must not match them.
    for (auto& s : scenes)
        if (!s->path.empty() && s->path == path) return s.get();
    return nullptr;
}
// A name match wins over a path match.
SceneData* SceneManagerState::FindByNameOrPath(const std::string& s) const {
    if (auto* d = FindByName(s)) return d;
    return FindByPath(s);
}

SceneData* SceneManagerState::Create(const std::string& name, const std::string& path, int buildIndex) {
    auto s = std::make_unique<SceneData>();
    s->handle = m_nextHandle++;
    s->name = name;
    s->path = path;
    s->buildIndex = buildIndex;
    s->isLoaded = true;
    SceneData* raw = s.get();
    scenes.push_back(std::move(s));
    // The first scene becomes active by plain assignment, so activeChanged listeners are not
    // called here, unlike in SetActive.
    if (!Active()) activeHandle = raw->handle;
    return raw;
}

// Falls back from the active scene to the oldest listed one, then to a new empty scene, so the
// result is never null.
SceneData* SceneManagerState::EnsureActive() {
    if (SceneData* a = Active()) return a;
    if (!scenes.empty()) {
        activeHandle = scenes.front()->handle;
        return scenes.front().get();
    }
    return Create("Untitled", "", -1);
}

bool SceneManagerState::SetActive(SceneData* scene) {
    if (!scene || !scene->isLoaded || scene == dontDestroyOnLoad.get()) return false;
    Scene previous(activeHandle);
    activeHandle = scene->handle;
    if (previous.handle() != scene->handle) {
        // Iterating a copy lets a callback add or remove listeners without invalidating the loop.
        // A listener removed during the round is still called in it. The same holds for the loaded
        // and unloaded rounds.
        auto ls = listeners;
        for (auto& l : ls)
            if (l.activeChanged) l.activeChanged(previous, Scene(scene->handle));
    }
    return true;
}

// Reads and builds the new scene completely before touching the current ones, so a missing or
// unusable file returns null with `error` set and leaves the loaded scenes as they were.
SceneData* SceneManagerState::LoadNow(const std::string& nameOrPath, LoadSceneMode mode, std::string& error) {
    Project& project = m_engine.project();
    std::string name, path;
    int buildIndex = project.BuildIndexOf(nameOrPath);
    if (buildIndex >= 0) {
        name = project.scenes[buildIndex].name;
        path = project.scenes[buildIndex].path;
    } else if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) {
        // A file outside the build list is named after its stem and gets a negative build index:
        // "levels/cave.json" becomes scene "cave" with its path unchanged.
        path = nameOrPath;
        name = std::filesystem::path(nameOrPath).stem().string();
    } else {
        error = "Scene \"" + nameOrPath + "\" is not in the build (project.json \"scenes\")";
        return nullptr;
    }
    const std::string full = m_engine.AssetPath(path);
    JsonResult read = ReadJsonFile(full);
    if (!read) {
        error = read.error().Text();
        return nullptr;
    }
    const nlohmann::json doc = std::move(read).value();
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!SceneLoader::Build(doc, full, &m_engine.assets(), roots)) {
        error = full + ": the scene was not loaded";
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // UnloadNow erases from scenes, so the loop runs over a snapshot of handles. Find skips
        // any that a callback has already unloaded.
        std::vector<int> handles;
        for (auto& s : scenes) handles.push_back(s->handle);
        for (int h : handles)
            if (SceneData* s = Find(h)) UnloadNow(s);
    }
    SceneData* scene = Create(name, path, buildIndex);
    std::vector<GameObject*> raw;
    for (auto& r : roots) {
        // Keep the raw pointer before ownership moves into the scene, since Activate needs the
        // list afterwards.
        raw.push_back(r.get());
        r->AttachToScene(scene);
        scene->AddRoot(std::move(r));
    }
    if (mode == LoadSceneMode::Single || !Active()) SetActive(scene);
    const int handle = scene->handle;
    // Waking comes after attaching and SetActive, so Awake code already finds its objects in the
    // scene and, for a Single load, that scene active.
    SceneLoader::Activate(raw);
    Log::Debug("Loaded scene \"" + name + "\" (" + path + ")");
    auto ls = listeners;
    for (auto& l : ls)
        if (l.loaded) l.loaded(Scene(handle), mode);
    // Awake code or a listener may have unloaded the new scene, so look it up again; the result
    // can be null.
    return Find(handle);
}

void SceneManagerState::UnloadNow(SceneData* scene) {
    if (!scene) return;
    const int handle = scene->handle;
    // Systems are told while the scene's objects still exist.
    for (auto& s : m_engine.systemsForUnload()) s->SceneUnloading(*scene);
    // Destroy roots one by one; OnDestroy may touch other roots of the same scene.
    while (SceneData* s = Find(handle)) {
        // The scene is looked up on each pass because OnDestroy may unload it. The loop ends only
        // because DestroyNow takes the root out of the list.
        if (s->roots.empty()) break;
        m_engine.DestroyNow(s->roots.back().get());
    }
    SceneData* s = Find(handle);
    if (!s) return;
    s->isLoaded = false;
    // Holds the SceneData until the function returns, so it outlives its list entry through the
    // listener calls below, although Find no longer returns it.
    std::unique_ptr<SceneData> owned;
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        if (it->get() == s) {
            owned = std::move(*it);
            scenes.erase(it);
            break;
        }
    if (activeHandle == handle) {
        // Cleared before SetActive, so activeChanged listeners receive handle 0 as the previous
        // scene rather than the one just unloaded.
        activeHandle = 0;
        if (!scenes.empty()) SetActive(scenes.front().get());
    }
    auto ls = listeners;
    for (auto& l : ls)
        if (l.unloaded) l.unloaded(Scene(handle));
}

void SceneManagerState::UnloadAll() {
    while (!scenes.empty()) UnloadNow(scenes.back().get());
    while (!dontDestroyOnLoad->roots.empty()) m_engine.DestroyNow(dontDestroyOnLoad->roots.back().get());
}

// The operation is marked done even if the load failed or the scene to unload is already gone, so
// code waiting on it is not left hanging. Done therefore doesn't mean succeeded.
void SceneManagerState::RunOp(PendingOp& op) {
    if (op.load) {
        std::string err;
        if (!LoadNow(op.nameOrPath, op.mode, err)) Log::Error(err);
    } else {
        SceneData* s = op.handle ? Find(op.handle) : FindByNameOrPath(op.nameOrPath);
        if (s) UnloadNow(s);
    }
    if (op.op) op.op->MarkDone();
}

void SceneManagerState::RunAsyncOps() {
    // Take the queue out first: operations queued by callbacks while these run land in the emptied
    // list and wait for the next call.
    auto ops = std::move(asyncOps);
    asyncOps.clear();
    for (auto& op : ops) RunOp(op);
}

void SceneManagerState::RunFrameLoads() {
    auto ops = std::move(frameLoads);
    frameLoads.clear();
    for (auto& op : ops) RunOp(op);
}

// ---- SceneManager ----

namespace {
SceneManagerState& S() { return Engine::Get().scenes(); }
bool KnownScene(const std::string& s) {
    // For a ".json" path only the ending is checked, so a file that doesn't exist passes here and
    // fails later in LoadNow.
    return Engine::Get().project().BuildIndexOf(s) >= 0 || (s.size() > 5 && s.ends_with(".json"));
}
} // namespace

void SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
    if (!KnownScene(nameOrPath)) {
        Log::Error("Scene \"" + nameOrPath + "\" couldn't be loaded because it is not in the build");
        return;
    }
    // A Single load destroys the current objects, possibly including the caller's, so inside a
    // frame it is queued. Outside a frame it completes before returning.
    if (!Engine::Get().inFrame()) {
        LoadSceneNow(nameOrPath, mode);
        return;
    }
    S().frameLoads.push_back({true, nameOrPath, 0, mode, nullptr});
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
    if (!KnownScene(nameOrPath)) {
        Log::Error("Scene \"" + nameOrPath + "\" couldn't be loaded because it is not in the build");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    S().asyncOps.push_back({true, nameOrPath, 0, mode, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& nameOrPath) {
    SceneData* s = S().FindByNameOrPath(nameOrPath);
    if (!s) {
        Log::Error("Scene to unload is invalid: \"" + nameOrPath + "\"");
        return nullptr;
    }
    return UnloadSceneAsync(Scene(s->handle));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    SceneData* s = scene.data();
    if (!s || s == S().dontDestroyOnLoad.get()) {
        Log::Error("Scene to unload is invalid");
        return nullptr;
    }
    // Returns null here and for an invalid scene, so callers must check before using the
    // operation.
    if (S().scenes.size() <= 1) {
        Log::Warning("Unloading the last loaded scene \"" + s->name + "\" is not supported");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The handle, not the name, picks the scene when the operation runs, so another scene of the
    // same name is not unloaded by mistake.
    S().asyncOps.push_back({false, s->name, s->handle, LoadSceneMode::Single, op});
    return op;
}

bool SceneManager::UnloadScene(const std::string& nameOrPath) {
    SceneData* s = S().FindByNameOrPath(nameOrPath);
    if (!s) {
        Log::Error("Scene to unload is invalid: \"" + nameOrPath + "\"");
        return false;
    }
    return UnloadScene(Scene(s->handle));
}

// Unloads before returning, with OnDestroy and the unloaded listeners running inside the call.
// Unlike UnloadSceneAsync it accepts the last scene, which leaves activeHandle at 0.
bool SceneManager::UnloadScene(Scene scene) {
    SceneData* s = scene.data();
    if (!s || s == S().dontDestroyOnLoad.get()) return false;
    S().UnloadNow(s);
    return true;
}

Scene SceneManager::LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode) {
    std::string err;
    SceneData* s = S().LoadNow(nameOrPath, mode, err);
    if (!s) {
        Log::Error(err);
        return Scene();
    }
    return Scene(s->handle);
}

Scene SceneManager::CreateScene(const std::string& name) { return Scene(S().Create(name, "", -1)->handle); }

Scene SceneManager::GetActiveScene() { return Scene(S().activeHandle); }
bool SceneManager::SetActiveScene(Scene scene) { return S().SetActive(scene.data()); }
int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }
Scene SceneManager::GetSceneAt(int index) {
    auto& v = S().scenes;
    if (index < 0 || index >= static_cast<int>(v.size())) return Scene();
    return Scene(v[index]->handle);
}
Scene SceneManager::GetSceneByName(const std::string& name) {
    SceneData* s = S().FindByName(name);
    return s ? Scene(s->handle) : Scene();
}
Scene SceneManager::GetSceneByPath(const std::string& path) {
    SceneData* s = S().FindByPath(path);
    return s ? Scene(s->handle) : Scene();
}
Scene SceneManager::GetSceneByBuildIndex(int index) {
    for (auto& s : S().scenes)
        if (s->buildIndex == index) return Scene(s->handle);
    return Scene();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Get().project().scenes.size());
}

// Only root objects can move, because a child is owned by its parent. Ownership passes from the
// old scene's root list to the new one; if TakeRoot yields nothing, the target is left unchanged.
void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    SceneData* target = scene.data();
    if (!go || !target || go->parent() || go->scene() == target) return;
    auto owned = go->scene() ? go->scene()->TakeRoot(go) : nullptr;
    if (!owned) return;
    target->AddRoot(std::move(owned));
    go->AttachToScene(target);
}

// Each record has three callback slots and each Add function fills one. Ids come from one shared
// counter: if it stands at 4, the record stores 4, 4 is returned and the next is 5. RemoveListener
// thus needs no listener kind.
int SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> fn) {
    auto& st = S();
    st.listeners.push_back({st.nextListenerId, std::move(fn), nullptr, nullptr});
    return st.nextListenerId++;
}
int SceneManager::AddSceneUnloaded(std::function<void(Scene)> fn) {
    auto& st = S();
    st.listeners.push_back({st.nextListenerId, nullptr, std::move(fn), nullptr});
    return st.nextListenerId++;
}
int SceneManager::AddActiveSceneChanged(std::function<void(Scene, Scene)> fn) {
    auto& st = S();
    st.listeners.push_back({st.nextListenerId, nullptr, nullptr, std::move(fn)});
    return st.nextListenerId++;
}
void SceneManager::RemoveListener(int id) {
    std::erase_if(S().listeners, [id](const auto& l) { return l.id == id; });
}

// ---- finding ----

namespace {
// Visits a root and everything under it, depth first, skipping what is being destroyed.
void WalkTree(GameObject& go, const InlineFunction<void(GameObject&)>& visit) {
    // Returning here prunes the whole subtree, not just this object.
    if (go.IsDestroying()) return;
    visit(go);
    for (auto& ch : go.children()) WalkTree(*ch, visit);
}
} // namespace

// Walks the live lists, so `visit` must not add or remove scenes, roots or children. The
// dontDestroyOnLoad objects come last.
void ForEachSceneObject(const InlineFunction<void(GameObject&)>& visit) {
    auto& st = S();
    for (auto& s : st.scenes)
        for (auto& r : s->roots) WalkTree(*r, visit);
    for (auto& r : st.dontDestroyOnLoad->roots) WalkTree(*r, visit);
}

// `scene` is only compared, never dereferenced, so null or a pointer not in the list visits
// nothing.
void ForEachObjectOfScene(const SceneData* scene, const InlineFunction<void(GameObject&)>& visit) {
    auto& st = S();
    for (auto& s : st.scenes)
        if (s.get() == scene)
            for (auto& r : s->roots) WalkTree(*r, visit);
    if (st.dontDestroyOnLoad.get() == scene)
        for (auto& r : st.dontDestroyOnLoad->roots) WalkTree(*r, visit);
}

GameObject* FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachSceneObject([&](GameObject& go) {
        // The walk can't be stopped early, so the `!found` test keeps the first match and makes
        // the remaining visits cheap.
        if (!found && go.activeInHierarchy() && go.CompareTag(tag)) found = &go;
    });
    return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) {
    // Earlier contents are dropped, but a vector keeps its capacity, so callers can reuse one
    // buffer across calls.
    out.clear();
    ForEachSceneObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.CompareTag(tag)) out.push_back(&go);
    });
}

// Without a slash, the name is matched at any depth. With one, "Ship/Engine/Flame" looks for a
// root named "Ship" and passes "Engine/Flame" to its Transform::Find. Inactive objects never
// match.
GameObject* Find(const std::string& nameOrPath) {
    const auto slash = nameOrPath.find('/');
    const std::string first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    ForEachSceneObject([&](GameObject& go) {
        if (found || !go.activeInHierarchy()) return;
        if (slash == std::string::npos) {
            if (go.name() == nameOrPath) found = &go;
        } else if (!go.parent() && go.name() == first) {
            // If this root lacks the path or the target is inactive, `found` stays null and later
            // roots of the same name are still tried.
            if (Transform* t = go.transform()->Find(nameOrPath.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy()) found = t->gameObject();
        }
    });
    return found;
}

} // namespace engine
