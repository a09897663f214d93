// The layout tool's mapping file (colours to pools and prefabs), with the block prefabs the
// shipped mappings name in place.
#include "FuzzSupport.hpp"
#include "game/Authoring/LayoutMapping.hpp"
#include "engine/core/Assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& eng = fuzz::Engine();
    static const bool prefabs = [] {
        for (const char* name : {"Blue", "LightGreenMid", "LightOrangeMid", "LightPurpleMid", "White", "Yellow"})
            fuzz::Put(std::string("prefabs/Arena/Blocks/") + name + ".json",
                      std::string(R"({"objects": [{"id": "block", "name": "Block)") + name + R"(", "tag": "Rock"}]})");
        return true;
    }();
    (void)prefabs;
    const std::string path = fuzz::Put("scenes/F.mapping.json", data, size);
    Authoring::LayoutSettings settings;
    std::string error;
    if (Authoring::ReadLayoutMapping(path, eng.assets(), settings, error)) {
        if (settings.mappings.empty() || settings.generator.empty()) __builtin_trap();
    } else if (error.rfind(path, 0) != 0 || error.find('\n') != std::string::npos) {
        __builtin_trap(); // a refused file always says why, on one line naming the file
    }
    eng.assets().Clear();
    return 0;
}
