/*
 * Supplies a sphere's collision shape and volume, both from the absolute radius times the largest
 * scale axis; changing the centre or radius reports a shape change.
 */
#include "engine/physics/SphereCollider.hpp"

#include "engine/physics/detail/PhysicsWorld.hpp"

namespace engine {

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& c) {
    c.Base<Collider>()
        .Field("center", &SphereCollider::m_center)
        .Field("radius", &SphereCollider::m_radius);
}

void SphereCollider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    m_radius = r;
    ShapeChanged();
}

btCollisionShape& SphereCollider::CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5.
    const float r = std::abs(m_radius) * std::max({absScale.x, absScale.y, absScale.z});
    // Keeps the shape from shrinking to nothing at zero radius or scale; Volume has no such floor
    // and returns 0 there.
    return slot.Make<btSphereShape>(std::max(r, 1e-4f));
}

float SphereCollider::Volume(const Vector3& absScale) const {
    const float r = std::abs(m_radius) * std::max({absScale.x, absScale.y, absScale.z});
    return 4.f / 3.f * Mathf::PI * r * r * r;
}

BY_COMPONENT(SphereCollider)

} // namespace engine
