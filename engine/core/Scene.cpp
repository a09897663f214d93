/*
 * Manages a scene's root objects and answers questions put to a scene handle. A Scene stores only
 * a number, and its accessors look the record up afresh through the engine, so a handle without a
 * record yields an empty name, -1 or 0 rather than a dangling pointer.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneManagerState.hpp"

namespace engine {

void SceneData::AddRoot(std::unique_ptr<GameObject> go) { roots.push_back(std::move(go)); }

std::unique_ptr<GameObject> SceneData::TakeRoot(GameObject* go) {
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == go) {
            // The pointer is moved out before the erase, which would otherwise destroy the object;
            // the caller now owns it.
            auto owned = std::move(*it);
            roots.erase(it);
            return owned;
        }
    return nullptr;
}

SceneData* Scene::data() const {
    Engine* e = Engine::TryGet();
    if (!e || m_handle == 0) return nullptr;
    return e->scenes().Find(m_handle);
}

bool Scene::isLoaded() const {
    auto* d = data();
    return d && d->isLoaded;
}
std::string Scene::name() const {
    auto* d = data();
    return d ? d->name : std::string();
}
std::string Scene::path() const {
    auto* d = data();
    return d ? d->path : std::string();
}
int Scene::buildIndex() const {
    auto* d = data();
    return d ? d->buildIndex : -1;
}
int Scene::rootCount() const {
    auto* d = data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (auto* d = data())
        for (auto& r : d->roots) out.push_back(r.get());
    return out;
}

} // namespace engine
