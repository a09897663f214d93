#include "engine/ui/Sprite.hpp"

#include "engine/core/Assets.hpp"

#include <filesystem>

// The decoder's functions are kept private to this file, so another module may use its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE
#include <stb/stb_image.h>

namespace engine {

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& fullPath, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec)) {
        error = fullPath + ": the sprite file does not exist";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(fullPath.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = fullPath + ": not a readable PNG image (" + (why ? why : "unknown error") + ")";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return sprite;
}

namespace {
const bool kSpriteLoaderRegistered = [] {
    AssetCache::RegisterLoader<Sprite>(
        [](const std::string& full, const std::string& rel, std::string& error) -> std::shared_ptr<void> {
            auto s = Sprite::LoadPng(full, error);
            if (s) s->path = rel;
            return s;
        });
    return true;
}();
} // namespace

} // namespace engine
