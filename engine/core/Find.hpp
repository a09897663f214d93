#pragma once
// Finding objects across every loaded scene (prefab assets are never found).

#include "engine/core/GameObject.hpp"
#include "engine/core/InlineFunction.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Visits every object of every loaded scene, depth-first in hierarchy order. The visitor must
// not destroy or re-parent objects (collect first, then act). A visitor capturing a few
// references is kept in place: a walk allocates nothing.
void ForEachSceneObject(const InlineFunction<void(GameObject&)>& visit);

// The same walk over one loaded scene's objects only (an object is in its root's scene).
void ForEachObjectOfScene(const SceneData* scene, const InlineFunction<void(GameObject&)>& visit);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachSceneObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        if constexpr (std::is_same_v<T, GameObject>) found = &go;
        else found = go.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachSceneObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (T* c : go.GetComponents<T>()) out.push_back(c);
    });
    return out;
}

// The same into `out` (cleared first), so a caller's buffer serves every call.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    ForEachSceneObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (const auto& c : go.components())
            if (T* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    });
}

// FindObjectsOfType into `out` over the objects of one loaded scene, in the same order.
template <class T>
void FindObjectsOfTypeInScene(const SceneData* scene, std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    ForEachObjectOfScene(scene, [&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (const auto& c : go.components())
            if (T* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    });
}

// Active objects only.
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
// The same into `out` (cleared first), so a caller's buffer serves every call.
void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out);
// An active object by name, or by a "Parent/Child" path from a root.
GameObject* Find(const std::string& nameOrPath);

} // namespace engine
