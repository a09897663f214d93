#include "game/Managers/Game/MirvMonoBehaviour.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/Log.hpp"
#include "game/Managers/Game/MirvMonoComparetor.hpp"
#include "game/Utility/TypeName.hpp"

#include <algorithm>

namespace Kestrun::Managers::Game {

void MirvMonoBehaviour::Initialize() {
    std::vector<MirvMonoBehaviour*> found = engine::FindObjectsOfType<MirvMonoBehaviour>(true);
    MirvMonoComparetor comparetor;
    std::sort(found.begin(), found.end(),
              [&](const MirvMonoBehaviour* x, const MirvMonoBehaviour* y) {
                  return comparetor.Compare(x, y) < 0;
              });
    SceneMonos.assign(found.begin(), found.end());
    // Walk by position over a snapshot of handles: a component's set-up may destroy another
    // one, which then reads as empty and is skipped.
    const auto monos = SceneMonos;
    for (size_t i = 0; i < monos.size(); ++i) {
        MirvMonoBehaviour* mono = monos[i].get();
        if (!mono)
            continue;
        if (LoggingOn)
            engine::Debug::Log("Initializing :... " + Utility::ComponentText(mono) +
                               "-Priority:" + std::to_string(mono->priorityLevel));
        mono->OnSceneLoadComplete();
    }
}

} // namespace Kestrun::Managers::Game
