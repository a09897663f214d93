#pragma once
// AiMovement: a rival's brain and legs. It walks the rival by moving its transform (the body is
// kinematic while there is floor) from one random block of SceneHolder::Collectables to the
// next, counting arrivals (within 1 unit); at the sixth arrival while it carries a block (one
// within 2.3 of it on the floor plane, its gathering area's reach), or when its gathering area
// says so (GOTOBASE), it heads for `droppos` at home; there it resets the area ("Redirected")
// and heads for its spawn place, where arriving counts as an ordinary arrival. A target that has
// been switched off counts as an arrival at once. For 1 s after touching another character
// ("Unit") the rival slides straight away from it, without turning. It starts 0.5 s after
// LevelStart and stops where it is on LevelSuccess or LevelFail.
//
// A floor watch runs every 0.25 s: with floor below, the body is kinematic with the vertical
// position frozen and no gravity; without, it falls under gravity and stops walking until floor
// is found again.
//
// Every move (walking, backing away) is swept against the level's static colliders: the rival
// slides along walls and stops at the arena's edge instead of passing through them. A walk
// blocked head-on follows the wall sideways for 1.5 s; a way home blocked for 20 s counts as
// arriving there.
//
// Targets are the active blocks on the floor that no other rival carries. A block the gathering
// area holds at its pull point counts as arrived; a target that leaves the floor, or is not
// reached within 12 s, is dropped for another without counting, and a block given up on for
// time is left alone for 30 s. With no block left to aim for the rival waits at its spawn place
// by its hole and looks again every frame; the wait counts no arrival.
//
// Catching up: a rival whose hole is still empty after 40 s of walking aims at the block nearest
// to it and heads home as soon as its gathering area holds a block, until its hole has one.

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"

#include <array>
#include <vector>

class AiController;
class CounterArea;
class FloorDetector;
namespace engine {
class Rigidbody;
}

class AiMovement : public engine::MonoBehaviour {
public:
    float movementSpeed = 5.f;    // units per second
    float turnSmoothSpeed = 10.f; // share of the turn towards the target per second
    engine::Ref<AiController> aiController;
    engine::Ref<engine::Transform> droppos; // by the team's hole
    engine::Ref<FloorDetector> _floorDetector;
    engine::Ref<engine::ParticleSystem> SpawnFX;
    engine::Ref<CounterArea> _counterArea;
    // Target choice: the nearest of this many random draws (1: uniformly random). Level tuning.
    int targetCandidates = 1;

    // Walking (from the delayed start until the level's outcome).
    bool moving() const { return isMoving; }
    // The object the rival heads for: a block, its drop point, its spawn place; null while it
    // waits at home with nothing to gather.
    engine::GameObject* target() const { return targetPosition.get(); }
    // Arrivals since the rival last headed home.
    int arrivals() const { return counter; }
    // On its way to the drop point.
    bool headingHome() const { return movinghole; }
    // No floor below at the last floor watch: falling, not walking.
    bool falling() const { return fall; }
    // Backing away from the character it touched last (for 1 s after the touch).
    bool backingAway() const { return collided; }
    engine::Transform* backingAwayFrom() const { return collidedobject.get(); }

    // Bus callbacks (registered for removal at the level's end).
    void StartMovement(Kestrun::Managers::Events::EventArgs* args);
    void StopMovement(Kestrun::Managers::Events::EventArgs* args);
    void SpeedUp(Kestrun::Managers::Events::EventArgs* args); // rivals take no speed upgrades

    // Heads home now: the drop point becomes the target and the arrival count starts again.
    void GOTOBASE();
    // Aims at a random active block on the floor from SceneHolder::Collectables (see
    // targetCandidates); with none, the target is cleared and the rival waits at home.
    void GetTarget();
    // Starts at once if not yet moving (as the delayed start does).
    void MoveToDesiredTransform();

    AiMovement();
    ~AiMovement() override;
    // The other rivals of the loaded scenes as FindObjectsOfType finds them (on active objects,
    // none of them being destroyed), into `out`, in no particular order: read from the list the
    // rivals keep of themselves, so that looking costs no walk of the scenes.
    void OtherRivals(std::vector<AiMovement*>& out) const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;

    static void Reflect(engine::ClassBuilder<AiMovement>& c);

private:
    void DetectFloor();
    void Touched(engine::Collision& collision);
    // One arrival: at home, the area's reset and the way back; elsewhere, count and go on.
    void Arrived();
    // Active and not fallen below the rival's floor.
    bool Reachable(const engine::GameObject* block) const;
    // Held by the gathering area at its pull point.
    bool Held(const engine::GameObject& block) const;
    // The block lies within the gathering area's reach (2.3 from the rival on the floor plane).
    bool Carries(const engine::GameObject& block) const;
    // Some block of the level is carried.
    bool Carrying() const;
    bool IsSpawnPlace(const engine::GameObject* target) const;
    // Leaves the block alone for a while and aims at another.
    void GiveUp(engine::GameObject* block);
    // Given up on for not being reached in time, lately enough to leave it alone.
    bool GivenUp(const engine::GameObject* block) const;
    // Its hole is still empty after kCatchUpAfter seconds of walking: short trips from now on.
    bool CatchingUp() const;
    void WaitAtHome();
    // Where the rival ends when moved by `delta`, swept against walls and the arena's edge.
    engine::Vector3 Swept(const engine::Vector3& delta) const;

    // Walks one frame's step in `direction` (unit, horizontal), swept; a walk blocked by a wall
    // follows the wall sideways for a while.
    void Walk(const engine::Vector3& direction, float dt);

    bool isMoving = false;                          // walking
    engine::Ref<engine::Rigidbody> rb;              // its own body, taken at Start
    engine::Ref<engine::GameObject> targetPosition; // the object the rival heads for
    int counter = 0;                                // arrivals since it last headed home
    bool movinghole = false;                        // heading home
    bool fall = false;                              // no floor below: falling
    bool collided = false;                          // backing away from another character
    engine::Ref<engine::Transform> collidedobject;  // the character it backs away from
    float cd = 0.f;                                 // back-away time left, seconds
    float m_targetSince = 0.f; // seconds spent on the current block target, or on the way home
    float m_detourLeft = 0.f;  // seconds still to follow a wall
    float m_playTime = 0.f;    // seconds since it started walking this level
    struct GivenUpBlock {
        engine::Ref<engine::GameObject> block;
        float until = 0.f; // m_playTime at which it may be chosen again
    };
    std::array<GivenUpBlock, 4> m_givenUp; // the last blocks given up on, oldest overwritten
    size_t m_nextGivenUp = 0;
    engine::Vector3 m_stuckAnchor{0.f}; // where the rival was when it last got anywhere
    float m_stuckFor = 0.f;              // seconds of walking without getting away from there
    float m_escapeLeft = 0.f;            // seconds still to back out of where it was stuck
    engine::Vector3 m_escapeDirection{0.f};
    bool m_stuck = false; // this frame's walk found the rival stuck
    float m_detourSide = 1.f;  // which way along it (+1 left, -1 right)
    std::vector<engine::GameObject*> m_candidates; // GetTarget's scratch
    std::vector<AiMovement*> m_rivals;              // GetTarget's scratch: the other rivals
};
