#pragma once
// LevelManager: the data asset that lists the levels (scenes, or templates copied into a
// holder scene) and loads the current one: the entry of the stored play order at position
// "Level" mod (order length), taken mod the number of levels.
//
// A level manager with no levels of its kind, or a stored order it cannot use, is handled
// here: the first is an authoring error reported with the asset's path (no level is loaded),
// the second is rebuilt as on a first start.

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Scene/LevelTypes.hpp"
#include "game/Managers/Scene/LevelList.hpp"
#include "game/Utility/SceneReference.hpp"

#include <string>
#include <vector>

namespace Kestrun::Managers {

namespace Scene {
class LevelLoader;
}

class LevelManager : public engine::ScriptableObject {
public:
    LevelTypes levelType = LevelTypes::None;
    std::vector<engine::Ref<engine::GameObject>> levelPrefabs; // template levels, by index
    Utility::SceneReference prefabLevelScene;                  // the holder of template levels
    std::vector<Utility::SceneReference> scenes;               // scene levels, by index
    bool useManagerSceneLightingSettings = false;
    bool isRandomAfterFinish = false;
    int loopStartIndex = 0; // levels at the start played only in the first pass
    int levelId = 0;        // the stored "Level" read at the last Initialize
    Scene::LevelList levelList;
    engine::Ref<Scene::LevelLoader> levelLoader;

    int LevelId() const { return levelId; }
    LevelTypes LevelType() const { return levelType; }

    // Reads "Level" and "LevelList", repairs the order when needed, then loads the level.
    void Initialize();
    // Unloads the previous level and starts loading the current one on the active LevelLoader.
    void LoadLevel();

    // The scene name of a build path: the text after the last "/", up to its last ".".
    static std::string NameFromPath(const std::string& path);
    // The number of levels of the current kind (0 for None).
    int LevelCount() const;
    // The level index the current "Level" and play order point to; -1 when there is none.
    int CurrentLevelIndex() const;

    // Every scene level loaded in this run is the one at `scenePath` (a designer opening one
    // level inside the full game); "" plays the stored order again. A path that is not one of
    // `scenes` is reported at the load and the stored order is played.
    static void PlayOnly(std::string scenePath);
    static const std::string& PlayOnlyScene();

    static void Reflect(engine::ClassBuilder<LevelManager>& c) {
        c.Field("levelType", &LevelManager::levelType)
            .Field("levelPrefabs", &LevelManager::levelPrefabs)
            .Field("prefabLevelScene", &LevelManager::prefabLevelScene)
            .Field("scenes", &LevelManager::scenes)
            .Field("useManagerSceneLightingSettings",
                   &LevelManager::useManagerSceneLightingSettings)
            .Field("isRandomAfterFinish", &LevelManager::isRandomAfterFinish)
            .Field("loopStartIndex", &LevelManager::loopStartIndex);
    }

private:
    void CreateLevelList();
    void SceneLevelLoaded();
    void PrefabLevelLoaded();
    void RaiseLevelLoaded(int totalLevelCount, bool sceneMode);
};

} // namespace Kestrun::Managers
