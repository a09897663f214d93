// A prefab file, instanced by a fixed scene with overrides.
#include "FuzzSupport.hpp"
#include "FuzzTypes.hpp"
#include "engine/core/SceneManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& eng = fuzz::Engine();
    // The static initialiser writes the scene once per process; only the prefab changes between
    // inputs.
    static const bool scene = [] {
        // Object a instances the prefab and overrides it, while b only refers to it through a
        // Holder field.
        fuzz::Put("scenes/P.json", R"({"objects": [
          {"id": "a", "prefab": "prefabs/F.json", "name": "A", "transform": {"position": [1, 0, 0]},
           "overrides": [{"component": "Holder", "fields": {"count": 3}}, {"path": "Cap", "active": false}]},
          {"id": "b", "name": "B", "components": [{"type": "Holder", "fields": {"prefab": "prefabs/F.json"}}]}]})");
        return true;
    }();
    (void)scene;
    // Written before the load, because the scene names this path.
    fuzz::Put("prefabs/F.json", data, size);
    engine::SceneManager::LoadSceneNow("scenes/P.json");
    eng.assets().Clear();
    return 0;
}
