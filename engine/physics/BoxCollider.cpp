#include "engine/physics/BoxCollider.hpp"

#include "engine/physics/detail/PhysicsWorld.hpp"

namespace engine {

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& c) {
    c.Base<Collider>().Field("center", &BoxCollider::m_center).Field("size", &BoxCollider::m_size);
}

void BoxCollider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    m_size = s;
    ShapeChanged();
}

btCollisionShape& BoxCollider::CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const {
    const Vector3 half = glm::max(glm::abs(m_size) * absScale * 0.5f, Vector3(1e-4f));
    auto& shape = slot.Make<btBoxShape>(detail::ToBt(half));
    // Bullet's box keeps its outer size and rounds the corners by the margin; thin boxes need a
    // smaller one.
    const float smallest = std::min({half.x, half.y, half.z});
    shape.setMargin(std::min(0.04f, 0.25f * smallest));
    return shape;
}

float BoxCollider::Volume(const Vector3& absScale) const {
    const Vector3 s = glm::abs(m_size) * absScale;
    return s.x * s.y * s.z;
}

BY_COMPONENT(BoxCollider)

} // namespace engine
