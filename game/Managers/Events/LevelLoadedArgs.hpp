#pragma once

#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Events {

// The level settings the level manager hands to the game manager after a load.
class LevelLoadedArgs : public EventArgs {
public:
    LevelLoadedArgs(int tutorialLevelCount, int totalLevelCount, bool shuffle, bool sceneMode,
                    bool useManagerSceneLightSettings)
        : tutorialLevelCount(tutorialLevelCount), totalLevelCount(totalLevelCount),
          shuffle(shuffle), sceneMode(sceneMode),
          useManagerSceneLightSettings(useManagerSceneLightSettings) {}
    int tutorialLevelCount;            // levels at the start of the order played only once
    int totalLevelCount;               // levels of the level manager's kind
    bool shuffle;                      // a rebuilt order is shuffled
    bool sceneMode;                    // true: a scene level; false: a template level
    bool useManagerSceneLightSettings; // true: the active scene is left as it is
};

} // namespace Kestrun::Managers::Events
