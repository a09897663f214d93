#pragma once
// Collider: the base of the shapes that take part in physics.
//
// A collider belongs to the nearest Rigidbody on its object or above it; its shape then moves
// with that body (several colliders of one body form one compound shape). A collider with no
// Rigidbody on it or above it is static. The transform's scale applies to the shape.
//
// A trigger collider (isTrigger) pushes nothing; it reports OnTriggerEnter/Stay/Exit when it
// overlaps another collider and at least one of the two belongs to a body (kinematic bodies
// included). Solid colliders report OnCollisionEnter/Stay/Exit when at least one side is a
// dynamic body.
//
// Switching a collider off (SetEnabled(false)), deactivating its object or destroying it takes
// it out of the world without any exit call; switching it on again inside a volume reports a
// fresh enter.

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/core/Registry.hpp"

#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
class ShapeSlot;
}

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool value);

    // The body this collider moves with (null for a static collider).
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the shape (from the physics world when the collider is in it).
    Bounds bounds() const;

    static void Reflect(ClassBuilder<Collider>& c) { c.Field("isTrigger", &Collider::m_isTrigger); }

    void OnBecameLive() override;
    void OnBecameDead() override;
    void OnTransformParentChanged() override;

protected:
    Collider();
    // Derived classes call this when a size, centre or direction changes.
    void ShapeChanged();

    // Makes in `slot` (replacing what it held) the shape in the collider's own frame, scaled by
    // `absScale` (world scale, made positive), with its centre at the origin; the engine places
    // it at `center()`.
    virtual btCollisionShape& CreateShape(const Vector3& absScale, detail::ShapeSlot& slot) const = 0;
    virtual Vector3 center() const = 0;
    // Volume of the scaled shape; weights the automatic centre of mass of a body.
    virtual float Volume(const Vector3& absScale) const = 0;

private:
    friend class PhysicsWorld;
    bool m_isTrigger = false;
    std::unique_ptr<detail::ColliderState> m_state;
};

} // namespace engine
