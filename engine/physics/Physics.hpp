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

// How a swept character move ends where it meets a wall (see Physics::SweepCharacter).
enum class SweepResponse {
    Stop,  // the move ends against the first wall it meets
    Slide, // what is left of the move runs on along the wall, so a corner stops it
};

// A character's upright capsule and how its moves are swept. Only static, solid colliders
// (no body, not a trigger) in `layerMask` stop it: walls, fixtures, the floor's edge; blocks
// and other characters are left to the simulation.
struct CharacterSweep {
    float radius = 0.5f;
    float height = 2.f;          // end to end
    Vector3 center{0, 1, 0};     // the capsule's centre, from the character's position
    SweepResponse response = SweepResponse::Slide;
    // More than 0: the floor's edge counts as a wall. A move may not end where a ray from the
    // capsule's bottom finds no static collider within this distance below it.
    float floorProbe = 0.f;
    int layerMask = -1;
};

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
    // The same into `hits` (cleared first), so that a caller's buffer serves every call; returns
    // the number of hits.
    static size_t RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Whether the ray meets a static solid collider (no body, not a trigger) in `layerMask`
    // within maxDistance: what RaycastAll would find among its hits with no rigidbody, without
    // the exact tests of the bodies along the way.
    static bool RaycastStaticSolid(const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
                                   int layerMask = kDefaultRaycastLayers);

    // Colliders that overlap (or touch) the sphere / the box; each collider once.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same into `found` (cleared first), so that a caller's buffer serves every call;
    // return the number found.
    static size_t OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& found,
                                int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static size_t OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& found,
                             const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layerMask = kAllLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Where a character standing at `position` ends when moved by `delta` (its horizontal part;
    // characters walk on the level), swept against the static solid colliders: it stops a small
    // skin short of the first wall, or slides along it, and never crosses the floor's edge when
    // the sweep asks for a floor. A capsule that starts inside a wall may move out of it only.
    static Vector3 SweepCharacter(const Vector3& position, const Vector3& delta, const CharacterSweep& sweep);

    // Switches contacts between two layers off (or on again); changes the project's matrix.
    // Brings the physics world up to date with the objects moved, added or changed since the
    // last step, as every query does before it looks. A caller that leaves out a query it made
    // before calls this in its place, so that the world is updated at the same moments.
    static void SyncTransforms();

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

} // namespace engine
