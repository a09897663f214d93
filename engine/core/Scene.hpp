#pragma once
// Scenes: named sets of root objects, loaded from JSON files listed in project.json.

#include "engine/core/GameObject.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The engine's own record of a loaded scene. Owns the scene's root objects.
struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;    // asset-relative file path ("scenes/Level1.json"), empty if created
    int buildIndex = -1; // position in project.json's scene list, -1 when not listed
    bool isLoaded = false;
    std::vector<std::unique_ptr<GameObject>> roots; // room for kRootsReserve made at creation

    static constexpr size_t kRootsReserve = 512; // roots a scene takes in play (freed fragments, spawns) without allocating
    SceneData() { roots.reserve(kRootsReserve); }

    void AddRoot(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);
};

// A value handle to a scene; reads as invalid once the scene is unloaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : m_handle(handle) {}

    bool IsValid() const { return data() != nullptr; }
    bool isLoaded() const;
    std::string name() const;
    std::string path() const;
    int buildIndex() const;
    int handle() const { return m_handle; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    SceneData* data() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.m_handle == b.m_handle; }

private:
    int m_handle = 0;
};

} // namespace engine
