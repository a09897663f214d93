#pragma once
// Sprite: an image asset for the UI, loaded from a PNG file (assets/sprites/...). Keeps the
// decoded pixels for the renderer to upload. Shared through the asset cache:
//   auto icon = Engine::Get().assets().Load<Sprite>("sprites/Coin.png", &error);
// A missing or broken file gives a null sprite and an error naming the file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
public:
    int width = 0, height = 0;     // pixels
    std::vector<uint8_t> pixels;   // RGBA, 8 bits a channel, top row first
    std::string path;              // asset-relative path it was loaded from

    // Decodes a PNG file; null with `error` ("<file>: what went wrong") on failure.
    static std::shared_ptr<Sprite> LoadPng(const std::string& fullPath, std::string& error);
};

} // namespace engine
