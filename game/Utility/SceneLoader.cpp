#include "game/Utility/SceneLoader.hpp"
#include "game/Managers/Prefs/StoreKeys.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/core/SceneManager.hpp"

namespace Kestrun::Utility {

void SceneLoader::Start() {
    if (sceneNames.empty()) {
        engine::Debug::LogError("SceneLoader on \"" + name() +
                                "\": sceneNames is empty; nothing to load");
        return;
    }
    const int count = static_cast<int>(sceneNames.size());
    int index = 0;
    if (engine::PlayerPrefs::HasKey(Kestrun::Managers::kLevelKey)) {
        index = engine::PlayerPrefs::GetInt(Kestrun::Managers::kLevelKey) % count;
        if (index < 0)
            index += count;
    }
    engine::SceneManager::LoadScene(sceneNames[index], engine::LoadSceneMode::Single);
}

} // namespace Kestrun::Utility

using Kestrun::Utility::SceneLoader;
BY_COMPONENT(SceneLoader)
