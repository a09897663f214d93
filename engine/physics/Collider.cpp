/*
 * Ties a collider's life and settings to the physics world. Going live registers it and going dead
 * or being destroyed removes it; in between, changes only mark it pending, for the world to
 * rebuild or reassign later. Queries made meanwhile work from the current transform and settings.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace engine {

Collider::Collider() : m_state(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    if (m_state->world) m_state->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (m_isTrigger == value) return;
    m_isTrigger = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    m_state->shapeStale = true;
    if (m_state->world) m_state->world->MarkPending(*this);
}

void Collider::OnBecameLive() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnBecameDead() {
    if (m_state->world) m_state->world->RemoveCollider(*this);
}

// A new parent may mean another body to ride on (and another scale, which the reassignment
// compares); the collider's own settings are unchanged.
void Collider::OnTransformParentChanged() {
    if (m_state->world) m_state->world->MarkPending(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The stored owner holds only once the world has handled the pending changes; until then the
    // hierarchy is searched.
    if (m_state->world && !m_state->pending) return m_state->owner;
    return gameObject()->GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const Transform& t = *transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    detail::ShapeSlot temp;
    const btCollisionShape* shape = m_state->shape.get();
    // A stored shape may lag behind the settings or scale, so a temporary one is measured instead;
    // `temp` must outlive the getAabb call.
    if (!shape || m_state->pending || m_state->shapeStale || !m_state->world) shape = &CreateShape(scale, temp);
    btVector3 lo, hi;
    shape->getAabb(btTransform(detail::ToBt(t.rotation()), detail::ToBt(t.TransformPoint(center()))),
                   lo, hi);
    const Vector3 mn = detail::FromBt(lo), mx = detail::FromBt(hi);
    return Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

} // namespace engine
