// A data asset file, read as the type it names.
#include "FuzzSupport.hpp"
#include "FuzzTypes.hpp"
#include "engine/core/Assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& eng = fuzz::Engine();
    fuzz::Put("data/F.json", data, size);
    std::string error;
    eng.assets().Load<fuzz::Tuning>("data/F.json", &error);
    eng.assets().Clear();
    return 0;
}
