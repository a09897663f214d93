#pragma once
// GameObject: a named node of a scene that owns its components and its children.
// Scenes own their root objects; every object owns its children (the Transform hierarchy
// is this ownership tree). Everything else holds Ref<GameObject>.

#include "engine/core/Component.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;
struct SceneData;
namespace detail {
class SceneBuilder;
}

class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene (or of `scene` when given).
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates a new object in the active scene and returns it (the scene owns it).
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(const std::string& tag); // tags outside the project's list are logged, still set
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Propagates activation to the subtree: Awake/OnEnable or OnDisable in hierarchy order.
    void SetActive(bool value);

    Transform* transform() const { return m_transform; }
    // The scene this object belongs to (null for prefab assets, which live in no scene).
    SceneData* scene() const { return m_scene; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Own components first, then children depth-first in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    GameObject* parent() const { return m_parent; }

    // Adds an already constructed component (used by the component registry).
    Component* AddComponentRaw(std::unique_ptr<Component> c, uint32_t callbacks,
                               const TypeInfo* type);

private:
    friend class Transform;
    friend class Engine;
    friend class Component;
    friend struct SceneData;
    friend class SceneManager;
    friend class SceneLoader;
    friend class detail::SceneBuilder;
    friend class SceneManagerState;
    friend void DontDestroyOnLoad(GameObject*);

    void RecomputeActive(bool parentActive);
    void AttachToScene(SceneData* scene);
    // Takes this object out of its owner (the parent's children, else the scene's roots) and
    // hands over its ownership; null when nothing owns it.
    std::unique_ptr<GameObject> ReleaseFromOwner();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    // Objects built by the loader stay dormant (no Awake) until their whole file is read.
    bool m_dormant = false;
    SceneData* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

// Destroy at the end of this frame (after LateUpdate), or after `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.f);
// Destroy now: OnDisable/OnDestroy run inside this call.
void DestroyImmediate(Object* object);
// Keep an object alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- template definitions ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AddComponentRaw(std::move(c), detail::CallbacksOf<T>(), nullptr));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy && m_scene) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : m_children)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto walk = [&](auto& self, const GameObject* g) -> void {
        if (!includeInactive && !g->m_activeInHierarchy && g->m_scene) return;
        for (auto* t : g->GetComponents<T>()) out.push_back(t);
        for (auto& ch : g->m_children) self(self, ch.get());
    };
    walk(walk, this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->m_parent)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

} // namespace engine
