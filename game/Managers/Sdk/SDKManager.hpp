#pragma once
// SDKManager: the one place that tells the publisher's SDK about levels. It forwards LevelStart,
// LevelFail and LevelSuccess as the SDK's level notices, each carrying the stored count
// "Level" (levels completed so far). The hub initialises it before the game manager, so on a
// success the completion notice goes out before the game manager adds 1 to "Level": all three
// notices about one level carry the same number.

#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Utility/MonoSingleton.hpp"

namespace Kestrun::Managers {

class SDKManager : public Utility::MonoSingleton<SDKManager> {
public:
    // Registers the three level callbacks, permanently; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    // Bus callbacks; the payload is ignored, the number is read from the store.
    void LogLevelStartEvent(Events::EventArgs* levelNumber);
    void LogLevelCompleteEvent(Events::EventArgs* levelNumber);
    void LogLevelFailEvent(Events::EventArgs* levelNumber);

private:
    bool isInitialized = false;
};

} // namespace Kestrun::Managers
