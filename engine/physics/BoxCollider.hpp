#pragma once
// A box collider: `size` is the full edge length along each local axis, centred at `center`
// (both in the object's local space, before scale).

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center() const override { return m_center; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return m_size; }
    void SetSize(const Vector3& s);

    static void Reflect(ClassBuilder<BoxCollider>& c);

protected:
    btCollisionShape& CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const override;
    float Volume(const Vector3& absScale) const override;

private:
    Vector3 m_center{0};
    Vector3 m_size{1};
};

} // namespace engine
