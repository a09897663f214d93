#pragma once
// Rigidbody: puts its object (and the colliders on it and below it, down to the next body)
// under the physics simulation.
//
// A dynamic body is moved by the simulation: after each physics step its pose is written back
// to the transform. A kinematic body is moved by game code (setting its transform, or
// MovePosition/MoveRotation) and pushes dynamic bodies out of its way; it never sleeps, so it
// always follows its transform. Setting the transform of a dynamic body teleports it at the
// next step, keeping its velocity.
//
// Velocities are in metres (radians for angular ones) per second, world space. All calls are
// main-thread only; they may be made at any time, also while the object is inactive (the
// values are kept for when it becomes active).

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/core/Registry.hpp"

#include <memory>

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void SetMass(float kg); // values <= 0 are logged and replaced by a small positive mass
    float drag() const { return m_drag; }
    void SetDrag(float value);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float value);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return m_constraints; }
    // Frozen axes also lose their current velocity component.
    void SetConstraints(RigidbodyConstraints value);
    // Energy per unit of mass below which the body may fall asleep; 0 keeps it always awake.
    float sleepThreshold() const { return m_sleepThreshold; }
    void SetSleepThreshold(float value);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v); // frozen axes are kept at zero; wakes the body
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Centre of mass in the object's local frame (rotation applied, scale not). Automatic (the
    // volume-weighted centre of the body's colliders) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose (the object's world pose). Setting it moves the transform at once.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Moves the body to the pose over the next physics step: a kinematic body sweeps there and
    // pushes what it meets; a dynamic body is placed there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    static void Reflect(ClassBuilder<Rigidbody>& c);

    void OnBecameLive() override;
    void OnBecameDead() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    // Copies the settings into the simulation's body (after a file was read, or a change).
    void ApplySettings();
    void Changed(); // the body must be rebuilt before the next step

    float m_mass = 1.f;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    float m_sleepThreshold = 0.005f;
    Vector3 m_centerOfMass{0};
    bool m_centerOfMassSet = false;
    std::unique_ptr<detail::BodyState> m_state;
};

} // namespace engine
