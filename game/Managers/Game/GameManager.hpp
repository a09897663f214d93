#pragma once
// GameManager: moves the game from level to level. Counts completed levels under "Level",
// rebuilds the stored play order "LevelList" after each complete pass (dropping the tutorial
// levels, shuffling when the level settings say so), finishes each level load (active scene,
// ordered initialisation, immediate start without a controls step) and reloads
// "LevelLoaderScene" when a level is finished or restarted.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Scene/LevelList.hpp"

namespace Kestrun::Managers {

class GameManager : public engine::MonoBehaviour {
public:
    int tutorialLevelCount = 0; // copied from each LevelLoaded
    int totalLevelCount = 0;    // copied from each LevelLoaded
    bool shuffle = false;       // copied from each LevelLoaded
    bool started = false;       // set at the first LevelStart, never cleared

    // Registers, permanently: LoadLevel for LevelRestart and LevelFinish, LevelSuccess,
    // LevelLoaded, Started.
    void Initialize();

    void Started(Events::EventArgs* args);
    void LevelLoaded(Events::EventArgs* args);
    void LoadLevel(Events::EventArgs* args);
    void LevelSuccess(Events::EventArgs* args);

    static void Reflect(engine::ClassBuilder<GameManager>& c) {
        c.Field("tutorialLevelCount", &GameManager::tutorialLevelCount).Min(0)
            .Field("totalLevelCount", &GameManager::totalLevelCount).Min(0)
            .Field("shuffle", &GameManager::shuffle);
    }

private:
    Scene::LevelList CreateLevelList() const;
};

} // namespace Kestrun::Managers
