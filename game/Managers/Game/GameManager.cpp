/*
 * Reacts to level events on the bus. A finished or restarted level makes LoadLevel request the
 * loader scene, and LevelLoaded later takes over the new level's settings and runs the ordered
 * initialisation. LevelSuccess advances the stored level number and, at the end of a pass, writes
 * a new play order. It works from the counts copied by LevelLoaded, so that event has to come
 * first for them to be current.
 */
#include "game/Managers/Game/GameManager.hpp"
#include "game/Managers/Prefs/StoreKeys.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Extensions/ListExtension.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Events/LevelLoadedArgs.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace Kestrun::Managers {

using Events::Callback;
using Events::EventArgs;

void GameManager::Initialize() {
    Events::EventManager* bus = MainManager::FindBus();
    if (!bus) return;
    // The bus hooked AutoUnregister to these two kinds in its own Initialize, so the old level's
    // registrations are removed before LoadLevel requests the next scene.
    bus->Register(EventTypes::LevelRestart, Callback(this, &GameManager::LoadLevel), false);
    bus->Register(EventTypes::LevelFinish, Callback(this, &GameManager::LoadLevel), false);
    bus->Register(EventTypes::LevelSuccess, Callback(this, &GameManager::LevelSuccess), false);
    bus->Register(EventTypes::LevelLoaded, Callback(this, &GameManager::LevelLoaded), false);
    bus->Register(EventTypes::LevelStart, Callback(this, &GameManager::Started), false);
}

void GameManager::Started(EventArgs*) {
    started = true;
}

void GameManager::LevelLoaded(EventArgs* args) {
    MainManager* hub = MainManager::Find();
    if (!hub) return;
    // With a null payload or one of another type the earlier settings stay, and the initialisation
    // below still runs.
    if (auto* loaded = dynamic_cast<Events::LevelLoadedArgs*>(args)) {
        if (!loaded->useManagerSceneLightSettings) {
            engine::Scene scene = engine::SceneManager::GetSceneByPath(hub->LastLoadedScene());
            if (scene.IsValid())
                engine::SceneManager::SetActiveScene(scene);
        }
        tutorialLevelCount = loaded->tutorialLevelCount;
        totalLevelCount = loaded->totalLevelCount;
        shuffle = loaded->shuffle;
    }
    // This has to precede LevelStart, which runs its callbacks at once, inside the call below.
    Game::MirvMonoBehaviour::Initialize();
    if (hub->EditorGameSettings()->controllerType == ControllerType::None)
        Events::EventRunner::LevelStart();
}

void GameManager::LoadLevel(EventArgs*) {
    engine::SceneManager::LoadScene("LevelLoaderScene", engine::LoadSceneMode::Additive);
}

void GameManager::LevelSuccess(EventArgs*) {
    const int L = StoredLevel::Increment();

    Scene::LevelList stored;
    std::string error;
    if (!Scene::LevelList::FromJson(engine::PlayerPrefs::GetString(kLevelListKey), stored, error)) {
        engine::Debug::LogWarning("GameManager: the stored LevelList is unreadable (" + error +
                                  "); the play order is rebuilt");
        stored.levels.clear();
    }
    const int C = static_cast<int>(stored.levels.size());

    bool complete = false;
    // L is the level number after the increment and C the length of the stored order. With 10
    // levels and C = 10, L = 10 ends the first pass; if the next order holds 8, passes end at 18
    // and 26. The test for L below 1 matters because (0 - 10) % 10 is also 0, and the test for C
    // == 0 prevents a division by zero.
    if (L == C)
        complete = true;
    else if (L < 1)
        complete = false;
    else if (C == 0)
        complete = true; // nothing to play from: start a new pass
    else
        complete = (L - totalLevelCount) % C == 0;
    if (!complete)
        return;

    Scene::LevelList next = CreateLevelList();
    // A negative count becomes 0, since erase would otherwise get an end before the start of the
    // list.
    int drop = tutorialLevelCount < 0 ? 0 : tutorialLevelCount;
    if (drop >= static_cast<int>(next.levels.size())) {
        // Nothing would be left to loop over: keep every level rather than an empty order.
        engine::Debug::LogWarning("GameManager: tutorialLevelCount " +
                                  std::to_string(tutorialLevelCount) + " leaves no level of " +
                                  std::to_string(totalLevelCount) +
                                  " to repeat; every level is kept in the order");
        drop = 0;
    }
    // Erasing must come before the shuffle, while the tutorial levels are still at the front. With
    // 10 levels and 2 tutorial levels, 0 and 1 go and 2 to 9 remain.
    next.levels.erase(next.levels.begin(), next.levels.begin() + drop);
    if (shuffle)
        Extensions::ListExtension::Shuffle(next.levels);
    engine::PlayerPrefs::SetString(kLevelListKey, next.ToJson());
}

// Builds the indices in ascending order, so a count of 3 gives 0, 1, 2; a count of zero or less
// gives an empty list.
Scene::LevelList GameManager::CreateLevelList() const {
    Scene::LevelList list;
    for (int i = 0; i < totalLevelCount; ++i)
        list.levels.push_back(i);
    return list;
}

} // namespace Kestrun::Managers

using Kestrun::Managers::GameManager;
BY_COMPONENT(GameManager)
