#pragma once
// A capsule collider: `height` is the full length including both caps, along the local axis
// `direction` (0 = X, 1 = Y, 2 = Z). The radius scales with the larger of the two other axes.

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const override { return m_center; }
    void SetCenter(const Vector3& c);
    float radius() const { return m_radius; }
    void SetRadius(float r);
    float height() const { return m_height; }
    void SetHeight(float h);
    int direction() const { return m_direction; }
    void SetDirection(int axis); // 0..2; other values are logged and ignored

    static void Reflect(ClassBuilder<CapsuleCollider>& c);

protected:
    btCollisionShape& CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const override;
    float Volume(const Vector3& absScale) const override;

private:
    // The scaled radius and full height.
    void Scaled(const Vector3& absScale, float& radius, float& height) const;
    Vector3 m_center{0};
    float m_radius = 0.5f;
    float m_height = 2.f;
    int m_direction = 1;
};

} // namespace engine
