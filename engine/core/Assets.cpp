/*
 * Loads data assets, prefabs and other kinds by path, and keeps what succeeds until Clear.
 * LoadDataAsset and LoadPrefab take their parsed documents from LoadJson, while LoadOther hands
 * the path to the loader registered for the type. A failed load is not stored, so the next call
 * tries again. m_paths leads back from an object's address to the path it came from.
 */
#include "engine/core/Assets.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneLoader.hpp"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

AssetCache::AssetCache(Engine& engine) : m_engine(engine) {}
AssetCache::~AssetCache() { Clear(); }

std::unordered_map<std::type_index, AssetCache::Loader>& AssetCache::Loaders() {
    // A local static is built on first use, so loaders can register during static initialisation
    // whichever source file comes first.
    static std::unordered_map<std::type_index, Loader> loaders;
    return loaders;
}

void AssetCache::Clear() {
    // The prefab tables hold raw pointers into m_json, so the documents are freed last. An asset
    // that is still shared elsewhere lives on after this, but PathOf no longer knows it.
    m_prefabDocs.clear();
    m_prefabs.clear(); // destroys the dormant prefab objects
    m_assets.clear();
    m_paths.clear();
    m_json.clear();
}

std::string AssetCache::FullPath(const std::string& rel) const { return m_engine.AssetPath(rel); }

std::string AssetCache::PathOf(const void* asset) const {
    auto it = m_paths.find(asset);
    return it == m_paths.end() ? std::string() : it->second;
}

const nlohmann::json* AssetCache::LoadJson(const std::string& path, std::string& error) {
    // The documents sit behind unique_ptr, so the pointers handed out stay valid when the map
    // grows; they end with Clear.
    if (auto it = m_json.find(path); it != m_json.end()) return it->second.get();
    const std::string full = FullPath(path);
    JsonResult read = ReadJsonFile(full);
    if (!read) {
        error = read.error().Text();
        return nullptr;
    }
    auto doc = std::make_unique<nlohmann::json>(std::move(read).value());
    const nlohmann::json* raw = doc.get();
    m_json[path] = std::move(doc);
    return raw;
}

std::shared_ptr<ScriptableObject> AssetCache::LoadDataAsset(const std::string& path, std::string& error) {
    if (auto it = m_assets.find(path); it != m_assets.end())
        return std::static_pointer_cast<ScriptableObject>(it->second);
    const nlohmann::json* doc = LoadJson(path, error);
    if (!doc) return nullptr;
    const std::string full = FullPath(path);
    // is_object() comes first, as the lookups after it need an object.
    if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
        error = full + ": expected {\"type\": name, \"fields\": {...}}";
        return nullptr;
    }
    const std::string type = (*doc)["type"].get<std::string>();
    const TypeInfo* info = Registry::Get().Find(type);
    if (!info || info->kind != TypeInfo::Kind::Asset) {
        error = full + ": unknown data asset type \"" + type + "\"";
        return nullptr;
    }
    auto asset = info->createAsset();
    asset->name = fs::path(path).stem().string();
    asset->assetPath = path;
    // Register before reading fields so that assets referring back to this one resolve.
    m_assets[path] = asset;
    // Lets PathOf answer for this asset even while its own fields are being read.
    m_paths[asset.get()] = path;
    {
        ReadContext ctx;
        ctx.assets = this;
        // Missing "fields" is no fault in itself, but required fields are still checked. Faults
        // are logged and do not fail the load: the asset is returned with what could be read.
        int faults = doc->contains("fields") ? ReadFields(*info, asset.get(), (*doc)["fields"], ctx) : 0;
        faults += CheckRequiredFields(*info, asset.get(), ctx);
        if (faults > 0) {
            size_t start = 0;
            const std::string& e = ctx.error;
            // Logs one message per line so that each names the file: "a\nb" gives two. An empty
            // text still gives one message, as start <= size holds at 0.
            while (start <= e.size()) {
                size_t end = e.find('\n', start);
                Log::Error(full + ": " + e.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
    }
    // Runs after the cache entry exists and the fields are read; later loads of the path return
    // the cached asset without running it again.
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<void> AssetCache::LoadOther(std::type_index t, const std::string& path, std::string& error) {
    // A cached path is answered before the loader is looked up, so the type matters only on the
    // first load.
    if (auto it = m_assets.find(path); it != m_assets.end()) return it->second;
    auto lit = Loaders().find(t);
    if (lit == Loaders().end()) {
        error = path + ": no loader for this kind of asset";
        return nullptr;
    }
    auto asset = lit->second(FullPath(path), path, error);
    if (!asset) return nullptr;
    m_assets[path] = asset;
    m_paths[asset.get()] = path;
    return asset;
}

GameObject* AssetCache::LoadPrefab(const std::string& path, std::string* error) {
    if (auto it = m_prefabs.find(path); it != m_prefabs.end()) return it->second.root.get();
    // m_prefabs gets its entry only after a build, so it cannot catch a cycle. If A contains B and
    // B contains A, the inner request for A finds it in m_loading and fails here instead of
    // recursing without end.
    if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
        if (error) *error = path + ": the prefab refers to itself";
        return nullptr;
    }
    std::string err;
    const nlohmann::json* doc = LoadJson(path, err);
    if (!doc) {
        if (error) *error = err;
        return nullptr;
    }
    m_loading.push_back(path);
    std::vector<std::unique_ptr<GameObject>> roots;
    const bool ok = SceneLoader::Build(*doc, FullPath(path), this, roots);
    // Popped before the result is checked, so a failed build does not leave the path marked as
    // loading.
    m_loading.pop_back();
    if (!ok || roots.size() != 1) {
        if (error)
            *error = FullPath(path) + ": " +
                     (ok ? "a prefab must have exactly one root object" : "the prefab could not be built");
        return nullptr;
    }
    // Taken before the unique_ptr moves into the cache below. Only ownership moves, not the
    // object, so the address remains a valid key.
    GameObject* root = roots.front().get();
    m_paths[root] = path;
    m_prefabDocs[root] = doc;
    m_prefabs[path] = PrefabEntry{std::move(roots.front()), doc};
    return root;
}

// Only roots are keys, so a child inside a prefab gives null.
const nlohmann::json* AssetCache::PrefabDocument(const GameObject* root) const {
    auto it = m_prefabDocs.find(root);
    return it == m_prefabDocs.end() ? nullptr : it->second;
}

std::vector<std::string> AssetCache::ListResources(const std::string& folder) const {
    std::vector<std::string> out;
    const fs::path dir = fs::path(FullPath("resources")) / folder;
    std::error_code ec;
    // With an error_code, a missing folder gives an empty list instead of an exception.
    if (!fs::is_directory(dir, ec)) return out;
    // Looks at the folder itself and not at its subfolders. The results are asset-relative, so
    // "a.json" in folder "shop" becomes "resources/shop/a.json", ready for LoadDataAsset.
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back((fs::path("resources") / folder / entry.path().filename()).string());
    // Directory order is unspecified; sorting gives LoadAll the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
