#pragma once
// A sphere collider. A non-uniform scale makes it the sphere of the largest scaled radius.

#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center() const override { return m_center; }
    void SetCenter(const Vector3& c);
    float radius() const { return m_radius; }
    void SetRadius(float r);

    static void Reflect(ClassBuilder<SphereCollider>& c);

protected:
    btCollisionShape& CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const override;
    float Volume(const Vector3& absScale) const override;

private:
    Vector3 m_center{0};
    float m_radius = 0.5f;
};

} // namespace engine
