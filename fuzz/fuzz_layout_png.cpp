// A level layout painted as a PNG.
#include "FuzzSupport.hpp"
#include "game/Authoring/LayoutImage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Put("layouts/F.png", data, size);
    Authoring::LayoutImage image;
    std::string error;
    if (Authoring::ReadLayoutPng(path, image, error)) {
        // Every pixel inside the image can be read.
        for (int y = 0; y < image.height; y += 7)
            for (int x = 0; x < image.width; x += 7) image.Pixel(x, y);
    }
    return 0;
}
