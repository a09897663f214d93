/*
 * Describes a capsule and builds its Bullet shape on request. The setters store a value and report
 * it through ShapeChanged; CreateShape and Volume both take their dimensions from Scaled, so the
 * shape and its weight in the centre of mass agree.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace engine {

void CapsuleCollider::Reflect(ClassBuilder<CapsuleCollider>& c) {
    c.Base<Collider>()
        .Field("center", &CapsuleCollider::m_center)
        .Field("radius", &CapsuleCollider::m_radius)
        .Field("height", &CapsuleCollider::m_height)
        .Field("direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    m_radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on \"" + name() + "\": direction must be 0 (X), 1 (Y) or 2 (Z), got " +
                   std::to_string(axis));
        return;
    }
    m_direction = axis;
    ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& absScale, float& radius, float& height) const {
    // A direction read from a file is not range-checked there: treat anything else as Y.
    const int axis = m_direction >= 0 && m_direction <= 2 ? m_direction : 1;
    // The remainder wraps to the two other axes: for Y (1) they are 2 and 0. With radius 0.5,
    // height 2 and scale (2, 1, 3), the radius becomes 1.5 and the height is raised from 2 to 3,
    // leaving a sphere.
    const float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
    radius = std::max(std::abs(m_radius) * across, 1e-4f);
    height = std::max(std::abs(m_height) * absScale[axis], 2.f * radius);
}

btCollisionShape& CapsuleCollider::CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const {
    float r = 0, h = 0;
    Scaled(absScale, r, h);
    // Bullet wants the length between the cap centres; Scaled keeps h at 2r or more, so this is
    // not negative.
    const float cylinder = h - 2.f * r;
    switch (m_direction) {
    case 0: return slot.Make<btCapsuleShapeX>(r, cylinder);
    case 2: return slot.Make<btCapsuleShapeZ>(r, cylinder);
    // Takes Y and out-of-range directions alike, matching the fallback in Scaled.
    default: return slot.Make<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::Volume(const Vector3& absScale) const {
    float r = 0, h = 0;
    Scaled(absScale, r, h);
    return Mathf::PI * r * r * (h - 2.f * r) + 4.f / 3.f * Mathf::PI * r * r * r;
}

BY_COMPONENT(CapsuleCollider)

} // namespace engine
