/*
 * Turns the pixels of a layout image into objects under the generator. The path version of
 * Generate reads the image and hands it to the image version, which clears the previous result and
 * then visits the pixels column by column, each column from the bottom up. GenerateTile makes the
 * objects for one pixel and records them in `created`, while Layout reports the same matches
 * without touching a scene.
 */
#include "game/Authoring/LevelGenerator.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

#include <filesystem>

BY_STRUCT(ColorToPrefab)
BY_COMPONENT(LevelGenerator)

bool LevelGenerator::Generate(std::string* error) {
    // Without a running engine a relative path is used as it stands, so it then resolves against
    // the working directory.
    std::string path = map;
    if (!std::filesystem::path(path).is_absolute() && engine::Engine::TryGet())
        path = engine::Engine::Get().AssetPath(map);
    Authoring::LayoutImage image;
    std::string why;
    if (!Authoring::ReadLayoutPng(path, image, why)) {
        engine::Log::Error(why);
        if (error)
            *error = why;
        return false;
    }
    Generate(image);
    return true;
}

void LevelGenerator::Generate(const Authoring::LayoutImage& image) {
    for (auto& ref : created)
        if (engine::GameObject* go = ref.get())
            engine::DestroyImmediate(go);
    created.clear();
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y)
            GenerateTile(image, x, y);
}

// Repeats the visiting order and the matching test of GenerateTile, so a change to one must be
// made in both. A pixel (1, 0) that equals mappings 0 and 2 yields {1, 0, 0} and then {1, 0, 2}.
std::vector<LevelGenerator::Placement> LevelGenerator::Layout(const Authoring::LayoutImage& image,
                                                            const std::vector<ColorToPrefab>& mappings) {
    std::vector<Placement> out;
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y) {
            const engine::Color pixel = image.Pixel(x, y);
            if (pixel.a == 0.f)
                continue;
            for (size_t m = 0; m < mappings.size(); ++m)
                if (mappings[m].color == pixel)
                    out.push_back({x, y, m});
        }
    return out;
}

void LevelGenerator::GenerateTile(const Authoring::LayoutImage& image, int x, int y) {
    const engine::Color pixel = image.Pixel(x, y);
    if (pixel.a == 0.f)
        return;
    // The image's y becomes world z: pixel (3, 5) lands at (3, 0, 5).
    const engine::Vector3 at(static_cast<float>(x), 0.f, static_cast<float>(y));
    const engine::Quaternion identity(1, 0, 0, 0);
    for (const ColorToPrefab& mapping : colormappings) {
        if (!(mapping.color == pixel))
            continue;
        engine::GameObject* go = nullptr;
        if (engine::Application::isPlaying) {
            // Found, never created: a level without the managers places nothing.
            auto* hub = Kestrun::Managers::MainManager::Find();
            if (auto* pool = hub ? hub->PoolingManager() : nullptr)
                go = pool->GetGameObjectById(mapping.prefab, at, identity);
        } else if (const engine::GameObject* original = mapping.obj.get()) {
            go = engine::Instantiate(original, at, identity);
        }
        // A mapping that yields no object is skipped silently, and Generate still reports success.
        if (!go)
            continue;
        go->transform()->SetParent(transform(), true);
        created.emplace_back(go);
    }
}
