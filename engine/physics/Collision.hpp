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
    // The contact points of this step; empty in OnCollisionExit.
    std::span<const ContactPoint> contacts() const { return m_contacts; }
    int contactCount() const { return static_cast<int>(m_contacts.size()); }
    const ContactPoint& GetContact(int index) const { return m_contacts[static_cast<size_t>(index)]; }

private:
    friend class PhysicsWorld;
    Ref<GameObject> m_gameObject;
    Ref<Collider> m_collider;
    Ref<Rigidbody> m_rigidbody;
    Vector3 m_relativeVelocity{0};
    std::span<const ContactPoint> m_contacts;
};

} // namespace engine
