// A mesh file (what a scene's MeshFilter names).
#include "FuzzSupport.hpp"
#include "engine/graphics/MeshFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Put("meshes/F.json", data, size);
    std::string error;
    engine::ReadMeshFile(path, error);
    return 0;
}
