#pragma once
// Assets: data assets (JSON files of a registered ScriptableObject type), prefabs (scene-format
// files with one root, kept as dormant objects outside every scene) and other kinds that
// modules register loaders for (materials, sprites, audio clips). Each asset is loaded once
// per path and shared; the cache owns it for the life of the Engine.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Engine;

// Base of data assets (settings, catalogues, price lists). Fields are registered with
// BY_ASSET and a static Reflect, as for components.
class ScriptableObject {
public:
    virtual ~ScriptableObject() = default;
    // Runs once after the asset's fields are read.
    virtual void OnLoaded() {}
    std::string name;      // the file's stem
    std::string assetPath; // asset-relative path it was loaded from
};

class AssetCache {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& fullPath,
                                                       const std::string& relPath,
                                                       std::string& error)>;
    explicit AssetCache(Engine& engine);
    ~AssetCache();

    // Loaders for non-data-asset kinds, by C++ type (process-wide).
    template <class T>
    static void RegisterLoader(Loader loader) {
        Loaders()[typeid(T)] = std::move(loader);
    }

    // Loads (once) and returns the asset at an asset-relative path; null with `error` set when
    // the file is missing or broken. The error names the file.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr);

    std::shared_ptr<ScriptableObject> LoadDataAsset(const std::string& path, std::string& error);
    // Every data asset of type T under assets/resources/<folder>/, in file-name order.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder);

    // A prefab's root object (dormant, in no scene); null with `error` set on failure.
    GameObject* LoadPrefab(const std::string& path, std::string* error = nullptr);
    // The source document of a prefab root, used to instantiate it without re-reading.
    const nlohmann::json* PrefabDocument(const GameObject* root) const;
    // Parses a JSON file of the asset tree, cached; null with `error` set on failure.
    const nlohmann::json* LoadJson(const std::string& path, std::string& error);

    // The asset-relative path an asset was loaded from ("" when it was not loaded here).
    std::string PathOf(const void* asset) const;
    std::string FullPath(const std::string& rel) const;
    void Clear();

private:
    static std::unordered_map<std::type_index, Loader>& Loaders();
    std::vector<std::string> ListResources(const std::string& folder) const;
    std::shared_ptr<void> LoadOther(std::type_index t, const std::string& path, std::string& error);

    Engine& m_engine;
    std::unordered_map<std::string, std::shared_ptr<void>> m_assets;
    std::unordered_map<const void*, std::string> m_paths;
    std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> m_json;
    struct PrefabEntry {
        std::unique_ptr<GameObject> root;
        const nlohmann::json* doc;
    };
    std::unordered_map<std::string, PrefabEntry> m_prefabs;
    std::unordered_map<const GameObject*, const nlohmann::json*> m_prefabDocs;
    std::vector<std::string> m_loading; // cycle guard for prefabs that contain prefabs
};

template <class T>
std::shared_ptr<T> AssetCache::Load(const std::string& path, std::string* error) {
    std::string err;
    std::shared_ptr<T> out;
    if constexpr (std::is_base_of_v<ScriptableObject, T>) {
        auto a = LoadDataAsset(path, err);
        if (a) {
            out = std::dynamic_pointer_cast<T>(a);
            if (!out) err = path + ": the asset is of another type than the field expects";
        }
    } else {
        out = std::static_pointer_cast<T>(LoadOther(typeid(T), path, err));
    }
    if (error) *error = err;
    return out;
}

template <class T>
std::vector<std::shared_ptr<T>> AssetCache::LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& rel : ListResources(folder)) {
        std::string err;
        auto a = LoadDataAsset(rel, err);
        if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    }
    return out;
}

// The game-facing view of the resource folder.
class Resources {
public:
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);
};

} // namespace engine

#include "engine/core/Engine.hpp"

namespace engine {
template <class T>
std::vector<std::shared_ptr<T>> Resources::LoadAll(const std::string& folder) {
    return Engine::Get().assets().LoadAll<T>(folder);
}
template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    return Engine::Get().assets().Load<T>("resources/" + path + ".json");
}
} // namespace engine
