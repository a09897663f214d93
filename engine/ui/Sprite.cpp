/*
 * Reads a PNG file into an RGBA Sprite and registers this as the asset cache's loader for the
 * type. LoadPng checks the file's kind, its size and its PNG structure before it decodes; the
 * first step that fails fills error and returns null.
 */
#include "engine/ui/Sprite.hpp"

#include "engine/core/Assets.hpp"
#include "engine/core/JsonFile.hpp"
#include "engine/core/PngCheck.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// The decoder's functions are kept private to this file, so another module may use its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE
#include <stb/stb_image.h>

namespace engine {

namespace {
// 16 MiB; the error text in LoadPng spells out the same figure, so change both together.
constexpr std::streamoff kMaxSpriteFileBytes = std::streamoff{16} << 20;
constexpr int kMaxSpriteSide = 4096; // pixels; the largest shipped sprite is far smaller
} // namespace

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& fullPath, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec)) {
        error = fullPath + (std::filesystem::is_directory(fullPath, ec) ? ": the sprite file is a folder"
                                                                         : ": the sprite file does not exist");
        return nullptr;
    }
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so tellg gives the size, or -1 on failure, which the size <
    // 0 branch reports.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || size > kMaxSpriteFileBytes) {
        error = fullPath + (size < 0 ? ": the sprite file cannot be read" : ": the sprite file is larger than 16 MiB");
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = fullPath + ": the sprite file cannot be read";
        return nullptr;
    }
    if (std::string why; !CheckPngStructure(bytes.data(), bytes.size(), kMaxSpriteSide, why)) {
        error = fullPath + ": not a readable PNG image (" + why + ")";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The file size limit keeps the cast to int in range. The last argument asks for four channels
    // whatever the file holds, which the w * h * 4 copy below relies on; channels receives the
    // file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        // The decoder's reason may quote the file's bytes (an unknown chunk's name).
        error = fullPath + ": not a readable PNG image (" + Printable(why ? why : "unknown error") + ")";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The pixels are copied by now, and the decoder's buffer has to go back through its own free
    // function.
    stbi_image_free(data);
    return sprite;
}

namespace {
// Runs during static initialisation. The loader sets path because LoadPng is given only the full
// path; a failed load passes on null with its error.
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
