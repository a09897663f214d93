#pragma once
// Engine-internal: builds objects from scene-format documents and writes live subtrees back
// into that format (for Instantiate). The field formats are listed in Codecs.hpp.

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetCache;

class SceneLoader {
public:
    // Builds every object of `doc` as dormant objects (no Awake yet, in no scene). Returns
    // false, building nothing, when the document itself is unusable; smaller faults (an
    // unknown component, a bad field) are logged with the file, object and field, and the
    // rest is built. `errors` counts every fault logged.
    static bool Build(const nlohmann::json& doc, const std::string& file, AssetCache* assets,
                      std::vector<std::unique_ptr<GameObject>>& roots, int* errors = nullptr,
                      int depth = 0);
    // The document of one subtree; references leaving it are written as external handles.
    static nlohmann::json Write(const GameObject& root, AssetCache* assets);
    // Puts built roots into a scene (or under a parent) and wakes them in hierarchy order.
    static void Activate(std::vector<GameObject*>& roots);
    static GameObject* InstantiateImpl(const GameObject* original, Transform* parent, bool worldStays,
                                       const Vector3* pos, const Quaternion* rot);
};

} // namespace engine
