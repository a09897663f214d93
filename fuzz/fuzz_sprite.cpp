// A UI sprite PNG (assets/sprites/...), decoded as the asset cache loads it.
#include "FuzzSupport.hpp"
#include "engine/ui/Sprite.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Put("sprites/F.png", data, size);
    std::string error;
    const auto sprite = engine::Sprite::LoadPng(path, error);
    if (!sprite) {
        // A refused file always says why, on one line naming the file.
        if (error.rfind(path, 0) != 0 || error.find('\n') != std::string::npos) __builtin_trap();
    } else if (sprite->width <= 0 || sprite->height <= 0 ||
               sprite->pixels.size() != static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4) {
        __builtin_trap();
    }
    return 0;
}
