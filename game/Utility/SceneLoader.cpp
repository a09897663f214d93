/*
 * Loads one scene from the list, picked by the stored level number, and wraps round when the
 * number passes the end.
 */
#include "game/Utility/SceneLoader.hpp"

#include "engine/core/Log.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "engine/core/SceneManager.hpp"

namespace Kestrun::Utility {

void SceneLoader::Start() {
    // An empty list would make the remainder below divide by zero.
    if (sceneNames.empty()) {
        engine::Debug::LogError("SceneLoader on \"" + name() +
                                "\": sceneNames is empty; nothing to load");
        return;
    }
    const int count = static_cast<int>(sceneNames.size());
    int index = 0;
    // With 3 names, a stored 4 gives index 1.
    index = Managers::StoredLevel::Get() % count;
    engine::SceneManager::LoadScene(sceneNames[index], engine::LoadSceneMode::Single);
}

} // namespace Kestrun::Utility

using Kestrun::Utility::SceneLoader;
BY_COMPONENT(SceneLoader)
