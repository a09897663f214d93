/*
 * Picks the current level from the stored count and play order and swaps it in for the previous
 * one. Initialize validates the stored order and calls LoadLevel, which unloads the old level and
 * starts two coroutines on the newest loader. When the load is done, a scene level is announced at
 * once, while a template level is first copied into the holder scene. The hub remembers what was
 * loaded last, and the next LoadLevel relies on that record to know what to remove.
 */
#include "game/Managers/Scene/LevelManager.hpp"
#include "game/Managers/Prefs/StoreKeys.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Managers/Events/LevelLoadedArgs.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Scene/LevelLoader.hpp"
#include "game/Managers/Scene/LevelPrefab.hpp"

#include <algorithm>

namespace Kestrun::Managers {

namespace {
// Remainder that stays inside [0, n) also for a negative count read from a tampered store.
int Wrap(int value, int n) {
    // The remainder takes the sign of the dividend in C++: -1 % 5 is -1, which becomes 4. A zero
    // `n` must be ruled out by the caller.
    const int r = value % n;
    return r < 0 ? r + n : r;
}
// One path shared by all level managers and kept in memory for the run; it is not written to the
// store.
std::string& PlayOnlyPath() {
    static std::string path;
    return path;
}
std::string Where(const LevelManager& m) {
    return m.assetPath.empty() ? std::string("LevelManager") : m.assetPath;
}
} // namespace

// A template slot that is not set still counts, so the order can point at it; PrefabLevelLoaded
// reports that case.
int LevelManager::LevelCount() const {
    switch (levelType) {
    case LevelTypes::Scene:
        return static_cast<int>(scenes.size());
    case LevelTypes::Prefab:
        return static_cast<int>(levelPrefabs.size());
    default:
        return 0;
    }
}

int LevelManager::CurrentLevelIndex() const {
    const int n = LevelCount();
    const int entries = static_cast<int>(levelList.levels.size());
    if (n == 0 || entries == 0)
        return -1;
    // With levelId 7, the order {2,0,1} and three levels, 7 mod 3 picks position 1, which holds
    // level 0. The outer Wrap keeps the result a valid index even if the order holds a number
    // outside the level range.
    return Wrap(levelList.levels[Wrap(levelId, entries)], n);
}

void LevelManager::PlayOnly(std::string scenePath) {
    PlayOnlyPath() = std::move(scenePath);
}

const std::string& LevelManager::PlayOnlyScene() {
    return PlayOnlyPath();
}

// The folder part is cut first, so a dot in a folder name is not taken for the extension:
// "Levels/v1.2/Cave.unity" gives "Cave", and "v1.2/Cave" also gives "Cave".
std::string LevelManager::NameFromPath(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void LevelManager::Initialize() {
    levelId = StoredLevel::Get();
    const int n = LevelCount();
    // Leaving here keeps the stored order as it is; going on would find its indices out of range
    // and overwrite it with an empty one.
    if (n == 0) {
        engine::Debug::LogError(Where(*this) + ": the level manager has no levels of kind \"" +
                                engine::EnumName(levelType) +
                                "\" (levelType must be Scene with "
                                "\"scenes\", or Prefab with \"levelPrefabs\"); no level is loaded");
        return;
    }

    if (engine::PlayerPrefs::HasKey(kLevelListKey)) {
        std::string error;
        Scene::LevelList stored;
        // The tests run from text to content: readable, not empty, every index within 0..n-1. With
        // three levels, {2,0,3} is discarded as a whole because of the 3. The stored count is kept
        // when the order is rebuilt.
        if (!Scene::LevelList::FromJson(engine::PlayerPrefs::GetString(kLevelListKey), stored,
                                        error)) {
            engine::Debug::LogWarning("The stored LevelList is unreadable (" + error +
                                      "); Create level List");
            CreateLevelList();
        } else if (stored.levels.empty()) {
            engine::Debug::LogWarning("The stored LevelList is empty; Create level List");
            CreateLevelList();
        } else if (auto bad = std::find_if(stored.levels.begin(), stored.levels.end(),
                                           [n](int i) { return i < 0 || i >= n; });
                   bad != stored.levels.end()) {
            engine::Debug::LogWarning("The stored LevelList holds the level index " +
                                      std::to_string(*bad) + ", outside 0.." + std::to_string(n - 1) +
                                      "; Create level List");
            CreateLevelList();
        } else {
            levelList = std::move(stored);
            // Later orders leave out the tutorial levels, so a shorter order is expected once
            // the first pass is over; during the first pass it means the levels changed.
            if (static_cast<int>(levelList.levels.size()) != n && levelId < n)
                CreateLevelList();
        }
    } else {
        engine::Debug::Log("Create level List");
        CreateLevelList();
    }
    LoadLevel();
}

// Builds the plain order, {0,1,2} for three levels, and stores it at once so that the next start
// finds it.
void LevelManager::CreateLevelList() {
    levelList.levels.clear();
    for (int i = 0, n = LevelCount(); i < n; ++i)
        levelList.levels.push_back(i);
    engine::PlayerPrefs::SetString(kLevelListKey, levelList.ToJson());
}

void LevelManager::LoadLevel() {
    // The newest loader: when a level ends within a second of its load, the previous loader
    // scene is still there, about to unload itself, and must not carry the new load.
    const auto loaders = engine::FindObjectsOfType<Scene::LevelLoader>();
    levelLoader = loaders.empty() ? nullptr : loaders.back();
    if (!levelLoader) {
        engine::Debug::LogError(Where(*this) + ": no active LevelLoader to load the level with");
        return;
    }
    // A play-only path replaces just this local index. The stored count and order stay as they
    // are, so clearing the path returns to the same place in the order.
    int index = CurrentLevelIndex();
    if (const std::string& only = PlayOnlyPath(); !only.empty() && levelType == LevelTypes::Scene) {
        const auto it = std::find_if(scenes.begin(), scenes.end(),
                                     [&](const Utility::SceneReference& s) { return s.ScenePath() == only; });
        if (it != scenes.end())
            index = static_cast<int>(it - scenes.begin());
        else
            engine::Debug::LogError(Where(*this) + ": \"" + only +
                                    "\" is not one of the levels (\"scenes\"); the stored order is played");
    }
    if (index < 0) {
        engine::Debug::LogError(Where(*this) + ": the level manager has no levels of kind \"" +
                                engine::EnumName(levelType) + "\"; no level is loaded");
        return;
    }
    // The level flow belongs to the hub: without one there is nowhere to record the level.
    MainManager* hub = MainManager::Find();
    if (!hub) return;

    Utility::SceneReference toLoad;
    std::function<void()> completed;
    if (levelType == LevelTypes::Scene) {
        const std::string& previous = hub->LastLoadedScene();
        // The recorded scene may already be gone, so it is looked up before its unload is
        // requested.
        if (!previous.empty() && engine::SceneManager::GetSceneByPath(previous).IsValid())
            engine::SceneManager::UnloadSceneAsync(previous);
        toLoad = scenes[index];
        // Recorded when the load is requested, not when it is done, unlike the template branch,
        // where PrefabLevelLoaded records the holder after building the copy.
        hub->SetLastLoadedScene(toLoad.ScenePath());
        // The completion captures `this` and may run on the hub after the loader is gone, so this
        // asset must outlive the load.
        completed = [this] { SceneLevelLoaded(); };
    } else {
        // The holder is unloaded before it is loaded again, because PrefabLevelLoaded finds it by
        // name and two scenes of that name would be ambiguous. The hub is asked for the copy a
        // second time after the unload, since the copy may have gone with its scene.
        if (hub->LastLoadedScenePrefab()) {
            const std::string holder = NameFromPath(prefabLevelScene.ScenePath());
            if (engine::SceneManager::GetSceneByName(holder).IsValid())
                engine::SceneManager::UnloadScene(holder);
            // The copy lived in the holder scene; destroy it should it have been moved out.
            if (engine::GameObject* stillThere = hub->LastLoadedScenePrefab())
                engine::Destroy(stillThere);
        }
        toLoad = prefabLevelScene;
        completed = [this] { PrefabLevelLoaded(); };
    }
    levelLoader->StartCoroutine(
        levelLoader->LoadLevelRoutine(toLoad, engine::LoadSceneMode::Additive, completed));
    // Runs beside the load, not after it: a load of three seconds loses its loader after one and
    // is finished by the hub. It is started even when the load itself could not begin.
    levelLoader->StartCoroutine(levelLoader->UnloadLevelRoutine());
}

// The arguments live on the stack, so a listener must copy what it needs and not keep the pointer.
void LevelManager::RaiseLevelLoaded(int totalLevelCount, bool sceneMode) {
    Events::LevelLoadedArgs args(loopStartIndex, totalLevelCount, isRandomAfterFinish, sceneMode,
                                 useManagerSceneLightingSettings);
    if (Events::EventManager* bus = MainManager::FindBus())
        bus->InvokeEvent(EventTypes::LevelLoaded, &args);
}

void LevelManager::SceneLevelLoaded() {
    RaiseLevelLoaded(static_cast<int>(scenes.size()), true);
}

// Old levels are disposed of and destroyed immediately, before the new copy exists, so this search
// cannot catch the new one. The level index is worked out again here, so changing levelId or the
// order during the load changes which template is built.
void LevelManager::PrefabLevelLoaded() {
    for (Scene::LevelPrefab* old : engine::FindObjectsOfType<Scene::LevelPrefab>()) {
        old->Dispose();
        engine::DestroyImmediate(old->gameObject());
    }
    MainManager* hub = MainManager::Find();
    if (!hub) return;
    const int index = CurrentLevelIndex();
    const engine::GameObject* original = index >= 0 ? levelPrefabs[index].get() : nullptr;
    if (!original) {
        engine::Debug::LogError(Where(*this) + ": levelPrefabs[" + std::to_string(index) +
                                "] is not set; the level cannot be built");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(original);
    // This record is what makes the next LoadLevel unload the holder scene.
    hub->SetLastLoadedScenePrefab(copy);
    hub->SetLastLoadedScene(prefabLevelScene.ScenePath());
    engine::Scene holder =
        engine::SceneManager::GetSceneByName(NameFromPath(prefabLevelScene.ScenePath()));
    // Without a valid holder the copy stays where it was created, and the level is still
    // announced.
    if (holder.IsValid())
        engine::SceneManager::MoveGameObjectToScene(copy, holder);
    RaiseLevelLoaded(static_cast<int>(levelPrefabs.size()), false);
}

} // namespace Kestrun::Managers

using Kestrun::Managers::LevelManager;
BY_ASSET(LevelManager)
