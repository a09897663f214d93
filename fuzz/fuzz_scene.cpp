// A scene file: loaded (objects built, fields read, references resolved, objects woken) and
// replaced by the next input.
#include "FuzzSupport.hpp"
#include "FuzzTypes.hpp"
#include "engine/core/SceneManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& eng = fuzz::Engine();
    fuzz::Put("scenes/F.json", data, size);
    engine::SceneManager::LoadSceneNow("scenes/F.json");
    eng.assets().Clear();
    return 0;
}
