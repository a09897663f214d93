/*
 * Keeps a body's settings as plain members and carries them into a Bullet body held in m_state.
 * Some setters write to the Bullet body at once; others mark it dirty, so that the physics world
 * rebuilds it later. m_state->world tells whether the body is in the simulation, and calls that
 * need a world fall back to the transform or to the stored values without one. Constraints reach
 * Bullet as per-axis factors, which are also multiplied into velocities set directly.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <cmath>

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
// Replaces a mass that SetMass refuses; OnBecameLive uses 1 instead.
constexpr float kMinMass = 1e-7f;

// Gives 0 for a frozen axis and 1 for a free one, so multiplying a vector by the result clears
// just its frozen components.
btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
    return btVector3(HasAny(c, x) ? 0.f : 1.f, HasAny(c, y) ? 0.f : 1.f, HasAny(c, z) ? 0.f : 1.f);
}
btVector3 LinearFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return Factor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return Factor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
}
} // namespace

// The state exists from construction because the setters use m_state->body without a check, even
// before the object is live.
Rigidbody::Rigidbody() : m_state(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (m_state->world) m_state->world->RemoveBody(*this);
}

void Rigidbody::Reflect(ClassBuilder<Rigidbody>& c) {
    c.Field("mass", &Rigidbody::m_mass)
        .Field("drag", &Rigidbody::m_drag)
        .Field("angularDrag", &Rigidbody::m_angularDrag)
        .Field("useGravity", &Rigidbody::m_useGravity)
        .Field("isKinematic", &Rigidbody::m_isKinematic)
        .Field("constraints", &Rigidbody::m_constraints)
        .Field("sleepThreshold", &Rigidbody::m_sleepThreshold);
}

void Rigidbody::OnBecameLive() {
    // Reflected fields are filled without going through SetMass, so the mass is checked here
    // before the world sees it. The negated comparison also catches NaN.
    if (!(m_mass > 0) || !std::isfinite(m_mass)) {
        Log::Error("Rigidbody on \"" + name() + "\": mass must be positive, got " +
                   std::to_string(m_mass) + "; using 1");
        m_mass = 1.f;
    }
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnBecameDead() {
    if (m_state->world) m_state->world->RemoveBody(*this);
}

void Rigidbody::OnTransformParentChanged() { Changed(); }

void Rigidbody::Changed() {
    if (m_state->world) m_state->world->MarkDirty(*this);
}

// Reads the body's current collision shape for the inertia, so the shape must be in place before
// this runs. The mass must be set before gravity, because Bullet turns the acceleration into a
// force using the mass it holds at that moment.
void Rigidbody::ApplySettings() {
    btRigidBody& b = *m_state->body;
    int flags = b.getCollisionFlags();
    if (m_isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    if (m_isKinematic) {
        // Bullet treats zero mass as infinite: forces and contacts cannot move the body.
        b.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Unit inertia stands in while there is no shape, or only an empty one, to compute it
        // from.
        btVector3 inertia(1, 1, 1);
        const btCollisionShape* shape = b.getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            shape->calculateLocalInertia(m_mass, inertia);
        b.setMassProps(m_mass, inertia);
    }
    b.updateInertiaTensor();
    // The flag stops Bullet from putting the world's gravity back when the body is added to the
    // world or the world's gravity changes.
    int bodyFlags = b.getFlags();
    if (m_useGravity) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(bodyFlags);
    const PhysicsWorld* world = m_state->world ? m_state->world : PhysicsWorld::Find();
    const Vector3 g = world ? world->gravity() : Vector3(0, -9.81f, 0);
    b.setGravity(m_useGravity ? ToBt(g) : btVector3(0, 0, 0));
    b.setLinearFactor(LinearFactor(m_constraints));
    b.setAngularFactor(AngularFactor(m_constraints));
    // Bullet's own damping stays off, and m_drag and m_angularDrag are not passed on here.
    b.setDamping(0, 0);
    if (m_isKinematic || m_sleepThreshold <= 0) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's plain setActivationState ignores requests to leave DISABLE_DEACTIVATION, so the
        // state has to be forced.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        // The threshold is kinetic energy per unit of mass; Bullet compares speeds.
        const float speed = std::sqrt(2.f * m_sleepThreshold);
        // The default 0.005 gives sqrt(0.01) = 0.1, used both as metres and as radians per second.
        b.setSleepingThresholds(speed, speed);
    }
}

void Rigidbody::SetMass(float kg) {
    if (!(kg > 0) || !std::isfinite(kg)) {
        Log::Error("Rigidbody on \"" + name() + "\": mass must be positive, got " + std::to_string(kg));
        kg = kMinMass;
    }
    m_mass = kg;
    Changed();
}

// With 0 as the first argument, std::max also turns NaN into 0. Drag is only stored, so no rebuild
// is asked for.
void Rigidbody::SetDrag(float value) { m_drag = std::max(0.f, value); }
void Rigidbody::SetAngularDrag(float value) { m_angularDrag = std::max(0.f, value); }

void Rigidbody::SetUseGravity(bool value) {
    if (m_useGravity == value) return;
    m_useGravity = value;
    ApplySettings();
    // A sleeping body would otherwise hang where it is after gravity comes on.
    m_state->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (m_isKinematic == value) return;
    m_isKinematic = value;
    // A body moved by its transform has no velocity of its own: released, it starts at rest
    // (Bullet would keep the velocity it derived from the last moves).
    if (!value) {
        m_state->body->setLinearVelocity(btVector3(0, 0, 0));
        m_state->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    Changed();
    // Outside a world Changed does nothing, so the settings are applied directly.
    if (!m_state->world) ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    m_constraints = value;
    btRigidBody& b = *m_state->body;
    b.setLinearFactor(LinearFactor(value));
    b.setAngularFactor(AngularFactor(value));
    // The factors only filter later changes; speed already present along a newly frozen axis has
    // to be removed here.
    b.setLinearVelocity(b.getLinearVelocity() * LinearFactor(value));
    b.setAngularVelocity(b.getAngularVelocity() * AngularFactor(value));
}

void Rigidbody::SetSleepThreshold(float value) {
    m_sleepThreshold = std::max(0.f, value);
    ApplySettings();
}

Vector3 Rigidbody::velocity() const { return FromBt(m_state->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
    btRigidBody& b = *m_state->body;
    // With FreezePositionY set, (1, 2, 3) becomes (1, 0, 3).
    b.setLinearVelocity(ToBt(v) * LinearFactor(m_constraints));
    b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(m_state->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    btRigidBody& b = *m_state->body;
    b.setAngularVelocity(ToBt(w) * AngularFactor(m_constraints));
    b.activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    if (m_centerOfMassSet) return m_centerOfMass;
    // The automatic centre depends on the colliders, so pending changes are brought in before it
    // is read. A centre set by hand needs no sync.
    if (m_state->world) m_state->world->Sync();
    return m_state->com;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    m_centerOfMass = local;
    m_centerOfMassSet = true;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    m_centerOfMassSet = false;
    Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = *transform();
    return t.position() + t.rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
    // No step will come to carry out the move, so the transform is set at once.
    if (!m_state->world) {
        transform()->SetPosition(p);
        return;
    }
    // Only a request is recorded, and a second call before it is used replaces the target.
    // Position and rotation have separate flags, so either can be moved alone.
    m_state->moveHasPosition = true;
    m_state->world->NoteMove(*m_state);
    m_state->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!m_state->world) {
        transform()->SetRotation(q);
        return;
    }
    m_state->moveHasRotation = true;
    m_state->world->NoteMove(*m_state);
    m_state->moveRotation = glm::normalize(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division: at mass 2, an acceleration of 3 is
    // applied as a force of 6.
    case ForceMode::Acceleration: b.applyCentralForce(f * m_mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
        // Setting the velocity directly bypasses Bullet's own axis filtering, so the factor is
        // applied by hand.
        b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
        break;
    }
    // A zero force does not wake the body, so calling this every frame with nothing to add still
    // lets it sleep.
    if (!force.x && !force.y && !force.z) return;
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
        // Resistance to turning differs by axis, so the acceleration becomes a velocity change
        // directly instead of a torque: 10 over a step of 0.02 adds 0.2 radians per second.
        b.setAngularVelocity(b.getAngularVelocity() + t * Time::fixedDeltaTime * b.getAngularFactor());
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    if (!torque.x && !torque.y && !torque.z) return;
    b.activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody& b = *m_state->body;
    // Bodies that never sleep are left alone; otherwise they would lose their velocity and stay
    // awake.
    if (b.getActivationState() == DISABLE_DEACTIVATION) return;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { m_state->body->activate(true); }

bool Rigidbody::IsSleeping() const { return m_state->body->getActivationState() == ISLAND_SLEEPING; }

BY_COMPONENT(Rigidbody)

} // namespace engine
