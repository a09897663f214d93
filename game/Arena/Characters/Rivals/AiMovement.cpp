#include "game/Arena/Characters/Rivals/AiMovement.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Characters/Rivals/AiController.hpp"
#include "game/Arena/Characters/Rivals/CounterArea.hpp"
#include "game/Arena/Characters/FloorDetector.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Arena/Characters/SpawnController.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Utility/Delayer.hpp"

#include <algorithm>

using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Utility::Delayer;
using RunnerBase::Utilities::AnimationTypes;

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kFloorWatchPeriod = 0.25f;
constexpr float kArrivalDistance = 1.f;
constexpr int kArrivalsBeforeHome = 6;
constexpr float kBackAwayTime = 1.f;
constexpr engine::RigidbodyConstraints kGrounded = engine::RigidbodyConstraints::FreezePositionY;
} // namespace

void AiMovement::Reflect(engine::ClassBuilder<AiMovement>& c) {
    c.Field("movementSpeed", &AiMovement::movementSpeed).Min(0)
        .Field("turnSmoothSpeed", &AiMovement::turnSmoothSpeed).Min(0)
        .Field("aiController", &AiMovement::aiController)
        .Field("droppos", &AiMovement::droppos)
        .Field("_floorDetector", &AiMovement::_floorDetector)
        .Field("SpawnFX", &AiMovement::SpawnFX)
        .Field("_counterArea", &AiMovement::_counterArea);
}

void AiMovement::OnEnable() {
    // The body is looked up here too: the first OnEnable comes before Start.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = rb.get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (engine::ParticleSystem* fx = SpawnFX.get()) fx->Play();
}

void AiMovement::Start() {
    rb = GetComponent<engine::Rigidbody>();
    DetectFloor();
    if (auto* bus = MainManager::FindBus()) {
        bus->Register(EventTypes::LevelStart, Callback(this, &AiMovement::StartMovement), true);
        bus->Register(EventTypes::UpgradeSpeed, Callback(this, &AiMovement::SpeedUp), true);
        bus->Register(EventTypes::LevelSuccess, Callback(this, &AiMovement::StopMovement), true);
        bus->Register(EventTypes::LevelFail, Callback(this, &AiMovement::StopMovement), true);
    }
}

void AiMovement::DetectFloor() {
    engine::Rigidbody* body = rb.get();
    FloorDetector* detector = _floorDetector.get();
    if (body && detector) {
        if (detector->DetectFloor()) {
            body->SetConstraints(kGrounded);
            body->SetUseGravity(false);
            body->SetIsKinematic(true);
            fall = false;
        } else {
            body->SetConstraints(engine::RigidbodyConstraints::None);
            body->SetUseGravity(true);
            body->SetIsKinematic(false);
            fall = true;
        }
    }
    Invoke("DetectFloor", kFloorWatchPeriod, [this] { DetectFloor(); });
}

void AiMovement::StartMovement(EventArgs*) {
    // The delay outlives the level; the handle tells whether the rival is still there.
    engine::Ref<AiMovement> self(this);
    Delayer::Delay(kStartDelay, [self] {
        if (AiMovement* movement = self.get()) movement->MoveToDesiredTransform();
    });
}

void AiMovement::StopMovement(EventArgs*) { isMoving = false; }

void AiMovement::SpeedUp(EventArgs*) {}

void AiMovement::MoveToDesiredTransform() {
    if (isMoving) return;
    isMoving = true;
    GetTarget();
}

void AiMovement::GetTarget() {
    SceneHolder* holder = SceneHolder::Find();
    if (!holder || holder->Collectables().empty()) return;
    const int count = static_cast<int>(holder->Collectables().size());
    targetPosition = holder->Collectables()[static_cast<size_t>(engine::Random::Range(0, count))];
}

void AiMovement::GOTOBASE() {
    movinghole = true;
    targetPosition = droppos ? droppos->gameObject() : nullptr;
    counter = 0;
}

void AiMovement::OnCollisionEnter(engine::Collision& collision) { Touched(collision); }
void AiMovement::OnCollisionStay(engine::Collision& collision) { Touched(collision); }

void AiMovement::Touched(engine::Collision& collision) {
    engine::Collider* other = collision.collider();
    if (!other || !other->CompareTag("Unit")) return;
    cd = kBackAwayTime;
    collided = true;
    collidedobject = collision.transform();
    if (engine::Rigidbody* body = rb.get()) body->SetConstraints(kGrounded);
}

void AiMovement::Update() {
    const float dt = engine::Time::deltaTime;
    if (collided) {
        cd -= dt;
        if (cd <= 0.f) collided = false;
    }
    if (!isMoving || fall) return;

    engine::Transform* self = transform();
    engine::GameObject* target = targetPosition.get();
    engine::Vector3 d(0);
    if (target && target->activeInHierarchy()) {
        d = target->transform()->position() - self->position();
    } else {
        // The target is gone (swallowed by a hole, say): aim at another block and count this
        // frame as an arrival. With nothing to aim at, wait here and look again next frame; a
        // rival that has had no target yet takes its first one without counting.
        SceneHolder* holder = SceneHolder::Find();
        if (!holder || holder->Collectables().empty()) return;
        const bool vanished = targetPosition.WasSet();
        GetTarget();
        if (!vanished) return;
    }

    const float dist = glm::length(d);
    if (dist <= kArrivalDistance) {
        Arrived();
        return;
    }

    if (collided) {
        // Backing away: straight from the character last touched, without turning.
        engine::Vector3 away(0);
        if (engine::Transform* other = collidedobject.get()) away = other->position() - self->position();
        const float length = glm::length(away);
        const engine::Vector3 u = length > 0.00001f ? away / length : engine::Vector3(0);
        self->SetPosition(self->position() - engine::Vector3(u.x, 0.f, u.z) * movementSpeed * dt);
    } else {
        const engine::Quaternion look = engine::QuatLookRotation(engine::Vector3(d.x, 0.f, d.z));
        self->SetRotation(glm::slerp(self->rotation(), look, std::clamp(dt * turnSmoothSpeed, 0.f, 1.f)));
        // Divided by the full 3D distance: a target above or below the rival slows it.
        const engine::Vector3 u = dist > 0.00001f ? d / dist : engine::Vector3(0);
        self->SetPosition(self->position() + engine::Vector3(u.x, 0.f, u.z) * movementSpeed * dt);
    }
    if (AiController* avatar = aiController.get()) avatar->SetAnim(AnimationTypes::Run);
}

void AiMovement::Arrived() {
    if (movinghole) {
        engine::Debug::Log("Redirected");
        if (CounterArea* area = _counterArea.get())
            area->AreaLeaved();
        movinghole = false;
        counter = 0;
        SpawnController* spawn = GetComponent<SpawnController>();
        targetPosition = spawn && spawn->SpawnPos ? spawn->SpawnPos->gameObject() : nullptr;
        return;
    }
    ++counter;
    if (counter >= kArrivalsBeforeHome) GOTOBASE();
    else GetTarget();
}

BY_COMPONENT(AiMovement)
