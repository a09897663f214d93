// The stored play order, "LevelList".
#include "game/Managers/Scene/LevelList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kestrun::Managers::Scene::LevelList list;
    std::string error;
    if (Kestrun::Managers::Scene::LevelList::FromJson(std::string(reinterpret_cast<const char*>(data), size), list, error)) {
        // What was read writes back and reads again the same.
        Kestrun::Managers::Scene::LevelList again;
        if (!Kestrun::Managers::Scene::LevelList::FromJson(list.ToJson(), again, error) || again.levels != list.levels)
            __builtin_trap();
    }
    return 0;
}
