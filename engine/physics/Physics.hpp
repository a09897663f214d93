#pragma once
// Scene queries and global physics settings, as game code calls them.
//
// Queries see the world as it is at the call: transforms moved by game code since the last
// physics step are taken into account. Layer masks are bit sets of layers (1 << layer);
// kAllLayers matches every layer. Trigger colliders are reported unless the query says
// QueryTriggerInteraction::Ignore (or queriesHitTriggers is false and it says UseGlobal).

#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsTypes.hpp"

#include <vector>

namespace engine {

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = -1;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The nearest hit along the ray within maxDistance; `direction` need not be normalised.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = 1e30f,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Colliders that overlap (or touch) the sphere / the box; each collider once.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Switches contacts between two layers off (or on again); changes the project's matrix.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

} // namespace engine
