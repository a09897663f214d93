// A level layout PNG, as the authoring tool and the layout generator read it.
#include "FuzzSupport.hpp"
#include "game/Authoring/LayoutImage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Put("scenes/F.png", data, size);
    Authoring::LayoutImage image;
    std::string error;
    if (Authoring::ReadLayoutPng(path, image, error))
        for (int x = 0; x < image.width; ++x)
            (void)image.Pixel(x, image.height - 1);
    return 0;
}
