// project.json.
#include "FuzzSupport.hpp"
#include "engine/core/Project.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Put("p/project.json", data, size);
    engine::Project project;
    std::string error;
    // The result is ignored: a refused project is as acceptable here as a loaded one.
    project.LoadFile(path, error);
    return 0;
}
