#pragma once
// AssetManager: the asset catalogue. Four editor-made lists of key/value pairs (sprites,
// object templates, materials, textures) become four lookup tables, filled once at start-up
// (the hub initialises it first of all managers) and queried by text key. The same key may
// stand in different lists; within one list a repeated key is reported with its key and
// position and skipped, and the entries after it are still added.
//
// Textures are images as the engine decodes them (engine::Sprite); prefabs are the dormant
// template roots of the asset cache, to be copied with Instantiate.

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/Data/DictionaryData.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AssetManager : public engine::ScriptableObject {
public:
    std::vector<Kestrun::Data::DictionaryData<std::shared_ptr<engine::Sprite>>> spriteData;
    std::vector<Kestrun::Data::DictionaryData<engine::Ref<engine::GameObject>>> prefabData;
    std::vector<Kestrun::Data::DictionaryData<std::shared_ptr<engine::Material>>> materialData;
    std::vector<Kestrun::Data::DictionaryData<std::shared_ptr<engine::Sprite>>> textureData;

    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    std::map<std::string, engine::Ref<engine::GameObject>> gameObjects;
    std::map<std::string, std::shared_ptr<engine::Material>> materials;
    std::map<std::string, std::shared_ptr<engine::Sprite>> textures;

    // Fills the four tables from the lists, in list order (each table afresh).
    void Initialize();

    // The asset stored under `key`, or null when the key is absent. No log.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& key) const;
    engine::GameObject* GetPrefab(const std::string& key) const;
    std::shared_ptr<engine::Material> GetMaterial(const std::string& key) const;
    std::shared_ptr<engine::Sprite> GetTexture2D(const std::string& key) const;

    static void Reflect(engine::ClassBuilder<AssetManager>& c) {
        c.Field("spriteData", &AssetManager::spriteData)
            .Field("prefabData", &AssetManager::prefabData)
            .Field("materialData", &AssetManager::materialData)
            .Field("textureData", &AssetManager::textureData);
    }
};
