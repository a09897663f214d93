#pragma once
// Plain value types of the physics API: body constraints, force modes, query options, hit and
// contact records, axis-aligned bounds.

#include "engine/core/Bounds.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Codecs.hpp"

#include <cstdint>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Axes a body may not move along or turn about, in world space. Any combination is allowed.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator^(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                             static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(bits)) != 0;
}

// How AddForce/AddTorque read their vector:
//   Force           newtons, spread over the coming physics step (divided by mass)
//   Acceleration    metres per second squared over the coming step (mass ignored)
//   Impulse         newton-seconds, at once (divided by mass)
//   VelocityChange  metres per second, at once (mass ignored)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
BY_ENUM_NAMES(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// An axis-aligned box in world space.

// The result of a ray cast. The handles read as empty once their objects are destroyed.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // the body the collider belongs to; empty for static colliders
    Ref<Transform> transform; // the body's transform, else the collider's
};

// One point of a collision contact, as seen by the receiving side: `normal` points from the
// other collider towards this one; `separation` is negative while the shapes overlap.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    float separation = 0;
    Collider* thisCollider = nullptr;  // valid during the callback only
    Collider* otherCollider = nullptr; // valid during the callback only
};

// Constraints in files: a list of names (["FreezeRotationX", "FreezeRotationZ"], combined), a
// single name ("FreezeAll"), or the integer value of the flags.
template <>
struct FieldCodec<RigidbodyConstraints> {
    static bool Read(RigidbodyConstraints& v, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const RigidbodyConstraints& v, WriteContext& ctx);
};

// The name of one flag or named combination; false when `name` is not one.
bool ParseRigidbodyConstraint(std::string_view name, RigidbodyConstraints& out);

} // namespace engine
