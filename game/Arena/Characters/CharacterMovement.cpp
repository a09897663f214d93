/*
 * Drives the player's body from the joystick once the level has started. Bus events, base triggers
 * and a repeating floor check set the flags and the speed; FixedUpdate reads them to choose
 * velocity, facing, camera and animation. A missing stick or body, or a fall, ends the step before
 * any of that. Start must run for the level start to unlock movement and for the floor check to
 * begin.
 */
#include "game/Arena/Characters/CharacterMovement.hpp"

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/SkinnedMeshRenderer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Cameras/CameraManager.hpp"
#include "game/Arena/Characters/FloorDetector.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Characters/Player/SPManager.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/Hub/MainManager.hpp"

#include <cmath>

using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::UnitArgs;
using RunnerBase::Utilities::AnimationTypes;

namespace {
// With height and rotation frozen, physics can't tip the body over; FixedUpdate turns the
// transform itself.
constexpr engine::RigidbodyConstraints kGrounded =
    engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
constexpr engine::RigidbodyConstraints kFree = engine::RigidbodyConstraints::None;
constexpr float kFloorWatchPeriod = 0.2f;
constexpr float kIdleDelay = 5.f;
// Compared with the body's actual velocity, not the speed field: speed 20 gives 20 / 5 = 4, so
// below 20 the tear shows even at full pace.
constexpr float kTearBelowSpeed = 4.f;
// Tested before the step is added, so the last raise may end just above it: 49.9 becomes 50.05.
constexpr float kMaxSpeed = 50.f;
constexpr float kSpeedStep = 0.15f;
} // namespace

void CharacterMovement::Reflect(engine::ClassBuilder<CharacterMovement>& c) {
    c.Field("speed", &CharacterMovement::speed).Min(0)
        .Field("turnSmoothSpeed", &CharacterMovement::turnSmoothSpeed).Min(0)
        .Field("dynamicJoystick", &CharacterMovement::dynamicJoystick)
        .Field("playerController", &CharacterMovement::playerController)
        .Field("rb", &CharacterMovement::rb)
        .Field("_floorDetector", &CharacterMovement::_floorDetector)
        .Field("_colorType", &CharacterMovement::_colorType)
        .Field("SkinnedMeshRenderers", &CharacterMovement::SkinnedMeshRenderers);
}

// Undoes what a fall changed, so a character enabled again stands on its plane and obeys the
// stick.
void CharacterMovement::OnEnable() {
    if (engine::Rigidbody* body = rb.get()) {
        body->SetConstraints(kGrounded);
        body->SetUseGravity(false);
    }
    fall = false;
}

void CharacterMovement::Start() {
    if (SceneHolder* holder = SceneHolder::Find()) speed = holder->Speed;
    // SPManager hands the joystick to whichever movement is registered here when input starts.
    if (SPManager* sp = SPManager::Find()) sp->UseMovement(this);
    if (auto* bus = MainManager::FindBus()) {
        bus->Register(EventTypes::LevelStart, Callback(this, &CharacterMovement::PlayerStart), true);
        bus->Register(EventTypes::UpgradeSpeed, Callback(this, &CharacterMovement::SpeedUp), true);
    }
    DetectFloor();
}

void CharacterMovement::PlayerStart(EventArgs*) { CanMove = true; }

void CharacterMovement::SpeedUp(EventArgs* args) {
    // The cast gives null for a null or different argument type, and such an event is ignored.
    auto* unit = dynamic_cast<UnitArgs*>(args);
    if (unit && unit->value == _colorType && speed < kMaxSpeed) speed += kSpeedStep;
}

// Only OnEnable clears fall, so finding floor again later freezes the body but doesn't give the
// stick back.
void CharacterMovement::DetectFloor() {
    engine::Rigidbody* body = rb.get();
    FloorDetector* detector = _floorDetector.get();
    if (body && detector) {
        if (detector->DetectFloor()) {
            body->SetConstraints(kGrounded);
        } else {
            body->SetConstraints(kFree);
            body->SetUseGravity(true);
            fall = true;
        }
    }
    // Scheduled outside the check above, so the watch goes on while the body or detector is
    // missing.
    Invoke("DetectFloor", kFloorWatchPeriod, [this] { DetectFloor(); });
}

void CharacterMovement::SetTear(bool on) {
    SceneHolder* holder = SceneHolder::Find();
    if (!holder || !holder->playerController) return;
    // FixedUpdate calls this step after step; comparing first avoids setting a state the object
    // already has.
    if (engine::ParticleSystem* tear = holder->playerController->Tear.get())
        if (tear->gameObject()->activeSelf() != on) tear->gameObject()->SetActive(on);
}

void CharacterMovement::FixedUpdate() {
    engine::Joystick* stick = dynamicJoystick.get();
    engine::Rigidbody* body = rb.get();
    if (!stick || fall || !body) return;
    const float h = stick->Horizontal();
    const float v = stick->Vertical();
    CameraManager* cams = CameraManager::Find();

    if (h != 0.f && v != 0.f) {
        if (!CanMove) return;
        if (cams) cams->ActivateCamera(cam ? 1 : 3);
        cd = kIdleDelay;
        if (playerController) playerController->SetAnim(AnimationTypes::Run);
        // Read before the new velocity is set: it shows whether the body was really moving, and
        // its y is carried over.
        const engine::Vector3 before = body->velocity();
        SetTear(glm::length(before) < kTearBelowSpeed);

        // The stick's direction, negated: our cameras look towards -z, so this is "up the
        // screen" for a stick pushed up.
        engine::Vector3 dir = -engine::Vector3(h, 0.f, v);
        const float len = glm::length(dir);
        // Normalising makes pace independent of tilt. Stick (0.3, 0.4) gives (-0.3, 0, -0.4),
        // length 0.5, hence (-0.6, 0, -0.8); the length test avoids dividing by nearly zero.
        dir = len > 0.00001f ? dir / len : engine::Vector3(0);
        const engine::Vector3 velocity(dir.x * speed / 5.f, before.y, dir.z * speed / 5.f);
        body->SetVelocity(velocity);

        const engine::Quaternion look = engine::QuatLookRotation(velocity);
        // Covers a share of the remaining angle, so the turn slows as it closes in: a 0.02 s step
        // at 0.2 covers 0.004 of it.
        transform()->SetRotation(
            glm::slerp(transform()->rotation(), look, engine::Time::deltaTime * turnSmoothSpeed));
    } else if (h == 0.f && v == 0.f) {
        if (cams) cams->ActivateCamera(cam ? 0 : 2);
        SetTear(false);
        // This clears vertical speed too; the early return on fall keeps it from halting a drop.
        body->SetVelocity(engine::Vector3(0));
        // The countdown starts at 0, so a character that hasn't moved yet idles on its first
        // resting step, without the delay.
        cd -= engine::Time::deltaTime;
        if (playerController)
            playerController->SetAnim(cd < 0.f ? AnimationTypes::Idle : AnimationTypes::Sleep);
    }
    // Exactly one axis at zero: nothing changes this step.
}

void CharacterMovement::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Base")) return;
    cam = true;
    ChangeToMono();
}

void CharacterMovement::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Base")) return;
    cam = false;
    ChangeToAtlas();
}

BY_COMPONENT(CharacterMovement)

// ---- materials: the renderers it dresses and the swap on entering or leaving a base ----

void CharacterMovement::SwapMaterials(size_t index) {
    SPManager* sp = SPManager::Find();
    // Too short a material list leaves the renderers dressed as they were.
    if (!sp || sp->MonoMaterials.size() <= index) return;
    for (auto& r : SkinnedMeshRenderers)
        if (r) r->SetSharedMaterial(sp->MonoMaterials[index]);
}

void CharacterMovement::ChangeToMono() { SwapMaterials(0); }
void CharacterMovement::ChangeToAtlas() { SwapMaterials(1); }
