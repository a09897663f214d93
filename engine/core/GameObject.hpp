#pragma once
// GameObject: a named node of a scene that owns its components and its children.
// Scenes own their root objects; every object owns its children (the Transform hierarchy
// is this ownership tree). Everything else holds Ref<GameObject>.

#include "engine/core/Component.hpp"

#include <cstddef>
#include <cstdint>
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
    // Bumped by every layer change of any object (physics re-files an object by its layer).
    static uint64_t layerEditCount() { return s_layerEditCount; }
    // Bumped whenever any object gains or loses a component (physics remembers which objects
    // have components that handle contacts).
    static uint64_t componentEditCount() { return s_componentEditCount; }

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
    // Appends to `out` (cleared first), so a caller's buffer serves every frame.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Own components first, then children depth-first in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    // Room for `n` children, so that parenting up to that many here allocates nothing.
    void ReserveChildren(size_t n) { m_children.reserve(n); }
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
    static uint64_t s_layerEditCount;
    static uint64_t s_componentEditCount;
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

namespace detail {
// How a component of one class converts to T: not yet asked, not a T, or a T at
// `offset` bytes from the Component. One table per T, indexed by the component's typeId();
// each pair is settled by one dynamic_cast on first use, so lookups afterwards cost a load and
// a compare (the offset of a base inside a given most-derived class never changes).
// The tables are static arrays of kCastTableTypes entries (no heap: a first lookup in play
// allocates nothing); a class seen beyond them is looked up by dynamic_cast each time.
struct CastEntry {
    enum : uint8_t { kUnknown, kNo, kYes } state = kUnknown;
    int32_t offset = 0;
};
inline constexpr size_t kCastTableTypes = 512;
template <class T>
CastEntry* CastTable() {
    static CastEntry table[kCastTableTypes];
    return table;
}
template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const int id = c->typeId();
        if (id < 0 || static_cast<size_t>(id) >= kCastTableTypes) return dynamic_cast<T*>(c);
        CastEntry& e = CastTable<T>()[static_cast<size_t>(id)];
        if (e.state == CastEntry::kUnknown) {
            T* t = dynamic_cast<T*>(c);
            e.state = t ? CastEntry::kYes : CastEntry::kNo;
            e.offset = t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)) : 0;
            return t;
        }
        return e.state == CastEntry::kYes ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    }
}
} // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : m_components)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : m_components)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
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
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    auto walk = [&](auto& self, const GameObject* g) -> void {
        if (!includeInactive && !g->m_activeInHierarchy && g->m_scene) return;
        for (auto& c : g->m_components)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (auto& ch : g->m_children) self(self, ch.get());
    };
    walk(walk, this);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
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
