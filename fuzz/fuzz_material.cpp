// A material file.
#include "FuzzSupport.hpp"
#include "engine/graphics/Material.hpp"

// Every input is written to the same path, and the load result and error text are dropped, so
// refusal is an accepted outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Put("materials/F.json", data, size);
    std::string error;
    engine::Material::LoadFile(path, error);
    return 0;
}
