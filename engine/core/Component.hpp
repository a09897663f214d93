#pragma once
// Components and their lifecycle.
//
// The engine calls these hooks, in this order, on the main thread:
//   Awake        once, when the component is created on an object that is active in the
//                hierarchy, or, for an object created inactive, when it first becomes active.
//   OnEnable     each time the component (if it has an enabled flag) and its object become
//                enabled and active; right after Awake the first time.
//   Start        once, before the component's first FixedUpdate or Update.
//   FixedUpdate  every physics step (0..n per frame), before the physics step itself;
//                Time::deltaTime is the step length there.
//   OnTrigger*/OnCollision*  after each physics step, for the pairs that changed or stayed.
//   Update       every frame.
//   LateUpdate   every frame after all components' Update, coroutines, invokes and tweens.
//   OnDisable    when the component or its object stops being enabled and active, and before
//                OnDestroy when an active object is destroyed.
//   OnDestroy    once, when the component or its object is destroyed (only if Awake ran).
//   OnApplicationQuit  on every live component when the game quits, before scenes unload.
//   OnTransformParentChanged  on every component of a moved subtree after SetParent.
// Only components that override Update/FixedUpdate/LateUpdate are put on the per-frame lists,
// so idle components cost nothing per frame.

#include "engine/core/Object.hpp"

#include <string>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
struct TypeInfo;
namespace detail {
class SceneBuilder;
}

enum ComponentCallbacks : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
    kCallsContacts = 1u << 3, // overrides a trigger or collision hook
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Components without an enabled flag (Transform, Rigidbody) always count as enabled.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_isLive; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Which per-frame and contact hooks the class overrides (ComponentCallbacks flags).
    uint32_t callbacks() const { return m_callbacks; }

    // The registered type of this component (null for unregistered test-only classes).
    const TypeInfo* typeInfo() const { return m_typeInfo; }
    // A dense index of this component's exact class, registered or not (the Transform is not),
    // given on its first AddComponent: the key of the component lookups' per-type cast tables
    // (-1 once more classes than the tables hold have been seen).
    int typeId() const { return m_typeId; }

    // Lifecycle hooks; see the header comment for when each one runs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}

    // Engine-internal hooks for engine components (physics, rendering) that must track their
    // own registration; they run around the game-facing hooks above.
    virtual void OnBecameLive() {}
    virtual void OnBecameDead() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class detail::SceneBuilder;
    GameObject* m_gameObject = nullptr;
    const TypeInfo* m_typeInfo = nullptr;
    int m_typeId = -1;
    uint32_t m_callbacks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_isLive = false;     // OnEnable has run and OnDisable has not
    bool m_pendingStart = false;
    int m_listIndex[3] = {-1, -1, -1};
};

// A component with an enabled flag that the player can switch (as opposed to Transform).
class Behaviour : public Component {};

namespace detail {
template <class T>
constexpr uint32_t CallbacksOf() {
    uint32_t f = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        f |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        f |= kCallsLateUpdate;
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
        f |= kCallsContacts;
    return f;
}
} // namespace detail

} // namespace engine
