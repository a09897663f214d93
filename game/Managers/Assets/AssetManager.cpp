/*
 * Builds four key tables from the authored lists and answers queries from them. Initialize must
 * run before the getters, which read only the tables; later changes to a list stay unseen until it
 * runs again.
 */
#include "game/Managers/Assets/AssetManager.hpp"

#include "engine/core/Log.hpp"

namespace {

template <class List, class Map>
void Fill(const List& list, Map& map, const char* listName, const std::string& assetPath) {
    map.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        // emplace leaves an existing key untouched, so with keys a, b, a the entry at index 2 is
        // reported and the first a stays.
        if (!map.emplace(entry.key, entry.value).second)
            engine::Debug::LogError((assetPath.empty() ? std::string("AssetManager") : assetPath) +
                                    ": " + listName + "[" + std::to_string(i) +
                                    "]: duplicate key \"" + entry.key +
                                    "\"; the entry is skipped, the first one stays");
    }
}

template <class Map>
auto Lookup(const Map& map, const std::string& key) -> typename Map::mapped_type {
    // find, unlike operator[], works on a const map and adds no empty entry for an unknown key.
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

} // namespace

void AssetManager::Initialize() {
    Fill(spriteData, sprites, "spriteData", assetPath);
    Fill(prefabData, gameObjects, "prefabData", assetPath);
    Fill(materialData, materials, "materialData", assetPath);
    Fill(textureData, textures, "textureData", assetPath);
}

std::shared_ptr<engine::Sprite> AssetManager::GetSprite(const std::string& key) const {
    return Lookup(sprites, key);
}
engine::GameObject* AssetManager::GetPrefab(const std::string& key) const {
    // Gives out a plain pointer to the template itself, not a copy.
    return Lookup(gameObjects, key).get();
}
std::shared_ptr<engine::Material> AssetManager::GetMaterial(const std::string& key) const {
    return Lookup(materials, key);
}
std::shared_ptr<engine::Sprite> AssetManager::GetTexture2D(const std::string& key) const {
    return Lookup(textures, key);
}

BY_ASSET(AssetManager)
