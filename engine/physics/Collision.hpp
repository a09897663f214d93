#pragma once
// What a collision callback (OnCollisionEnter/Stay/Exit) learns about the other side.
//
// The engine builds one Collision per receiving side after the physics step and passes it by
// reference; it is transient: keep the handles (Refs) you need, not the object or its contact
// span, which are reused for the next call.

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsTypes.hpp"

#include <span>

namespace engine {

class Collision {
public:
    // The other side: its body's object and transform when it has a body, else the collider's.
    GameObject* gameObject() const { return m_gameObject.get(); }
    Transform* transform() const {
        GameObject* g = m_gameObject.get();
        return g ? g->transform() : nullptr;
    }
    Collider* collider() const { return m_collider.get(); }
    Rigidbody* rigidbody() const { return m_rigidbody.get(); }
    // The other side's linear velocity minus this side's, as they met (before the step's
    // solver pushed them apart); static sides count as still.
    const Vector3& relativeVelocity() const { return m_relativeVelocity; }
    // The contact points of this step; empty in OnCollisionExit. Gathered on first use.
    std::span<const ContactPoint> contacts() const {
        if (!m_contactsReady) GatherContacts();
        return m_contacts;
    }
    int contactCount() const { return static_cast<int>(contacts().size()); }
    const ContactPoint& GetContact(int index) const { return contacts()[static_cast<size_t>(index)]; }

private:
    friend class PhysicsWorld;
    void GatherContacts() const;
    Ref<GameObject> m_gameObject;
    Ref<Collider> m_collider;
    Ref<Rigidbody> m_rigidbody;
    Vector3 m_relativeVelocity{0};
    // Where the contacts come from: the world's contact runs [m_runBegin, m_runEnd), seen from
    // the pair's first collider or (m_flip) from its second.
    PhysicsWorld* m_world = nullptr;
    uint32_t m_runBegin = 0, m_runEnd = 0;
    bool m_flip = false;
    mutable bool m_contactsReady = true;
    mutable std::span<const ContactPoint> m_contacts;
};

} // namespace engine
