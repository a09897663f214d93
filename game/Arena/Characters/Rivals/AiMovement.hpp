#pragma once
// AiMovement: a rival's brain and legs. It walks the rival by moving its transform (the body is
// kinematic while there is floor) from one random block of SceneHolder::Collectables to the
// next, counting arrivals (within 1 unit); at the sixth arrival, or when its gathering area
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
// With no block to aim for (an empty target list) the rival waits where it is and tries again
// every frame; the wait counts no arrival.

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"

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
    bool isMoving = false;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> targetPosition; // the object the rival heads for
    engine::Ref<AiController> aiController;
    engine::Ref<engine::Transform> droppos; // by the team's hole
    int counter = 0;                         // arrivals since the rival last headed home
    bool movinghole = false;                 // heading home
    engine::Ref<FloorDetector> _floorDetector;
    bool fall = false;
    bool collided = false;                   // backing away from another character
    engine::Ref<engine::Transform> collidedobject;
    float cd = 0.f;                          // back-away time left, seconds
    engine::Ref<engine::ParticleSystem> SpawnFX;
    engine::Ref<CounterArea> _counterArea;

    // Bus callbacks (registered for removal at the level's end).
    void StartMovement(Kestrun::Managers::Events::EventArgs* args);
    void StopMovement(Kestrun::Managers::Events::EventArgs* args);
    void SpeedUp(Kestrun::Managers::Events::EventArgs* args); // rivals take no speed upgrades

    // Heads home now: the drop point becomes the target and the arrival count starts again.
    void GOTOBASE();
    // Aims at a random entry of SceneHolder::Collectables (maybe a block already switched off);
    // leaves the target as it is when there is nothing to aim at.
    void GetTarget();
    // Starts at once if not yet moving (as the delayed start does).
    void MoveToDesiredTransform();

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
};
