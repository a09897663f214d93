#include "game/Arena/Characters/Rivals/AiMovement.hpp"

#include "engine/core/Find.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Characters/Rivals/AiController.hpp"
#include "game/Arena/Characters/Rivals/CounterArea.hpp"
#include "game/Arena/Characters/FloorDetector.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Arena/Characters/SpawnController.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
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
// A block this close to the gathering area's pull point is held: the area keeps it there, a
// little beyond the arrival distance, so it counts as arrived.
constexpr float kHeldDistance = 0.75f;
// A target not reached in this time is given up for another (counting no arrival).
constexpr float kTargetTimeLimit = 12.f;
// A block given up on that way (out of reach behind a wall, say) is not chosen again for this
// long; the rival remembers the last four it gave up on.
constexpr float kGivenUpFor = 30.f;
// A block this far below the rival has left the floor (fallen off, or into a hole's pit).
constexpr float kOffFloorDrop = 0.5f;
// How far below its feet a walking rival looks for floor: the arena's edge stops it, a hole's
// pit (1 below the floor) does not.
constexpr float kFloorProbe = 3.f;
constexpr int kMostCandidates = 8; // targetCandidates beyond this choose as 8 do
// A walk that makes less than this share of its step is blocked (a wall straight ahead): the
// rival follows the wall sideways for kDetourTime, trying the other side when that is blocked.
constexpr float kBlockedShare = 0.3f;
constexpr float kDetourTime = 1.5f;
// A block this close to a rival (on the floor plane: the gathering area's reach plus the pull
// point's lead, whichever way the rival turns) is carried by it: its owner goes home only while
// it carries one, and other rivals leave it alone.
constexpr float kCarryDistance = 2.3f;
// A walking rival that has not got further than this from where it was kStuckTime ago is stuck
// (in a pocket of walls, pressed at the arena's edge): it backs straight out for kEscapeTime
// and, aiming at a block, gives that block up.
constexpr float kStuckDistance = 1.5f;
constexpr float kStuckTime = 3.f;
constexpr float kEscapeTime = 1.5f;
// Heading home and carrying nothing this close to home: the blocks went into the hole.
constexpr float kDroppedNearHome = 3.f;
// Heading home for longer than this (the way blocked) counts as arriving there.
constexpr float kHomeTimeLimit = 20.f;
// A rival whose hole is still empty after this much walking catches up: it aims at the block
// nearest to it and goes home as soon as its gathering area holds one, until its hole has one.
constexpr float kCatchUpAfter = 40.f;
constexpr engine::RigidbodyConstraints kGrounded = engine::RigidbodyConstraints::FreezePositionY;
} // namespace

void AiMovement::Reflect(engine::ClassBuilder<AiMovement>& c) {
    c.Field("movementSpeed", &AiMovement::movementSpeed).Min(0)
        .Field("turnSmoothSpeed", &AiMovement::turnSmoothSpeed).Min(0)
        .Field("aiController", &AiMovement::aiController)
        .Field("droppos", &AiMovement::droppos)
        .Field("_floorDetector", &AiMovement::_floorDetector)
        .Field("SpawnFX", &AiMovement::SpawnFX)
        .Field("_counterArea", &AiMovement::_counterArea)
        .Field("targetCandidates", &AiMovement::targetCandidates).Range(1, 8);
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

bool AiMovement::Reachable(const engine::GameObject* block) const {
    if (!block || !block->activeInHierarchy()) return false;
    return block->transform()->position().y > transform()->position().y - kOffFloorDrop;
}

namespace {
// Every rival that exists, kept by their constructors and destructors.
std::vector<AiMovement*>& AllRivals() {
    static std::vector<AiMovement*> all;
    return all;
}

// What the walk of the loaded scenes reaches: an object none of whose ancestors is being
// destroyed (the walk does not go below such a one).
bool Walked(const engine::GameObject& go) {
    for (const engine::GameObject* g = &go; g; g = g->parent())
        if (g->IsDestroying()) return false;
    return true;
}
} // namespace

AiMovement::AiMovement() { AllRivals().push_back(this); }
AiMovement::~AiMovement() { std::erase(AllRivals(), this); }

void AiMovement::OtherRivals(std::vector<AiMovement*>& out) const {
    out.clear();
    for (AiMovement* r : AllRivals()) {
        const engine::GameObject* go = r->gameObject();
        if (r == this || !go || !go->activeInHierarchy() || r->IsDestroying() || !Walked(*go)) continue;
        out.push_back(r);
    }
}

void AiMovement::GetTarget() {
    SceneHolder* holder = SceneHolder::Find();
    if (!holder) return;
    std::vector<engine::GameObject*>& pool = m_candidates;
    pool.clear();
    // The block just reached or given up on is not chosen again while there are others.
    const engine::GameObject* previous = targetPosition.get();
    bool skippedPrevious = false;
    // Blocks another rival carries are its own: fighting over them loses them for both.
    OtherRivals(m_rivals);
    for (const auto& entry : holder->Collectables()) {
        engine::GameObject* g = entry.get();
        if (!Reachable(g) || GivenUp(g)) continue;
        if (std::any_of(m_rivals.begin(), m_rivals.end(), [g](const AiMovement* r) { return r->Carries(*g); }))
            continue;
        if (g == previous) skippedPrevious = true;
        else if (std::find(pool.begin(), pool.end(), g) == pool.end()) pool.push_back(g);
    }
    if (pool.empty() && skippedPrevious) pool.push_back(const_cast<engine::GameObject*>(previous));
    m_targetSince = 0.f;
    if (pool.empty()) {
        // Nothing left to gather: wait at home.
        targetPosition = nullptr;
        return;
    }
    if (CatchingUp()) {
        // The nearest block: the quickest to take.
        const engine::Vector3 at = transform()->position();
        targetPosition = *std::min_element(pool.begin(), pool.end(), [&](const auto* a, const auto* b) {
            return glm::length(a->transform()->position() - at) < glm::length(b->transform()->position() - at);
        });
        return;
    }
    // The nearest of `targetCandidates` random draws: 1 is a uniform pick, more make the rival
    // choose blocks close by.
    const engine::Vector3 at = transform()->position();
    engine::GameObject* best = nullptr;
    float bestDistance = 0.f;
    const int count = static_cast<int>(pool.size());
    for (int i = 0; i < std::clamp(targetCandidates, 1, kMostCandidates); ++i) {
        engine::GameObject* g = pool[static_cast<size_t>(engine::Random::Range(0, count))];
        const float d = glm::length(g->transform()->position() - at);
        if (!best || d < bestDistance) best = g, bestDistance = d;
    }
    targetPosition = best;
}

bool AiMovement::GivenUp(const engine::GameObject* block) const {
    return std::any_of(m_givenUp.begin(), m_givenUp.end(),
                       [&](const GivenUpBlock& g) { return g.until > m_playTime && g.block.get() == block; });
}

bool AiMovement::CatchingUp() const {
    if (m_playTime <= kCatchUpAfter || !droppos) return false;
    const BallDetector* hole = droppos->GetComponent<BallDetector>();
    return hole && hole->total() == 0;
}

void AiMovement::GOTOBASE() {
    m_targetSince = 0.f;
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

engine::Vector3 AiMovement::Swept(const engine::Vector3& delta) const {
    const engine::Transform* self = transform();
    engine::CharacterSweep sweep;
    sweep.floorProbe = kFloorProbe;
    sweep.layerMask = _floorDetector ? _floorDetector->mask : engine::Physics::kAllLayers;
    if (const auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        const engine::Vector3 scale = glm::abs(self->lossyScale());
        sweep.radius = capsule->radius() * std::max(scale.x, scale.z);
        sweep.height = capsule->height() * scale.y;
        sweep.center = capsule->center() * scale;
    }
    return engine::Physics::SweepCharacter(self->position(), delta, sweep);
}

void AiMovement::Update() {
    const float dt = engine::Time::deltaTime;
    if (collided) {
        cd -= dt;
        if (cd <= 0.f) collided = false;
    }
    if (!isMoving) return;
    m_playTime += dt;
    if (fall) return;

    engine::Transform* self = transform();
    engine::GameObject* target = targetPosition.get();
    const bool isBlock = target && !movinghole && !IsSpawnPlace(target);
    if (isBlock && target->activeInHierarchy() && !Reachable(target)) {
        // Left the floor (fell off the edge, dropped into a pit): another block, no arrival.
        GetTarget();
        return;
    }
    if (isBlock && (m_targetSince += dt) > kTargetTimeLimit) {
        GiveUp(target);
        return;
    }
    if (movinghole && !Carrying()) {
        const engine::Transform* home = droppos.get();
        engine::Vector3 d = home ? home->position() - self->position() : engine::Vector3(0);
        d.y = 0.f;
        if (!home || glm::length(d) <= kDroppedNearHome) {
            Arrived(); // all dropped into the hole
            return;
        }
        // Lost what it carried on the way (taken, pushed off, dropped elsewhere): gather again,
        // and head home from the next block on.
        if (CounterArea* area = _counterArea.get()) area->AreaLeaved();
        movinghole = false;
        counter = kArrivalsBeforeHome - 1;
        GetTarget();
        return;
    }
    if (movinghole && (m_targetSince += dt) > kHomeTimeLimit) {
        Arrived(); // the way home is blocked: the area is reset as if it had got there
        return;
    }
    engine::Vector3 d(0);
    if (target && target->activeInHierarchy()) {
        d = target->transform()->position() - self->position();
    } else if (!targetPosition.WasSet()) {
        // Nothing to aim at (no block left, or none yet): look again, else wait at home.
        GetTarget();
        if (!targetPosition) WaitAtHome();
        return;
    } else {
        // The target is gone (swallowed by a hole, say): aim at another block and count this
        // frame as an arrival.
        GetTarget();
    }

    const float dist = glm::length(d);
    if (dist <= kArrivalDistance || (isBlock && Held(*target))) {
        Arrived();
        return;
    }

    if (collided) {
        // Backing away: straight from the character last touched, without turning.
        engine::Vector3 away(0);
        if (engine::Transform* other = collidedobject.get()) away = other->position() - self->position();
        const float length = glm::length(away);
        const engine::Vector3 u = length > 0.00001f ? away / length : engine::Vector3(0);
        self->SetPosition(Swept(-engine::Vector3(u.x, 0.f, u.z) * movementSpeed * dt));
    } else {
        const engine::Quaternion look = engine::QuatLookRotation(engine::Vector3(d.x, 0.f, d.z));
        self->SetRotation(glm::slerp(self->rotation(), look, std::clamp(dt * turnSmoothSpeed, 0.f, 1.f)));
        // Divided by the full 3D distance: a target above or below the rival slows it.
        const engine::Vector3 u = dist > 0.00001f ? d / dist : engine::Vector3(0);
        Walk(engine::Vector3(u.x, 0.f, u.z), dt);
        if (m_stuck && isBlock && targetPosition.get() == target) GiveUp(target);
        m_stuck = false;
    }
    if (AiController* avatar = aiController.get()) avatar->SetAnim(AnimationTypes::Run);
}

void AiMovement::GiveUp(engine::GameObject* block) {
    m_givenUp[m_nextGivenUp] = {engine::Ref<engine::GameObject>(block), m_playTime + kGivenUpFor};
    m_nextGivenUp = (m_nextGivenUp + 1) % m_givenUp.size();
    GetTarget();
}

void AiMovement::Walk(const engine::Vector3& direction, float dt) {
    engine::Transform* self = transform();
    const float step = movementSpeed * dt;
    const engine::Vector3 from = self->position();
    if (glm::length(from - m_stuckAnchor) > kStuckDistance) {
        m_stuckAnchor = from;
        m_stuckFor = 0.f;
    } else if ((m_stuckFor += dt) > kStuckTime && m_escapeLeft <= 0.f) {
        // Back straight out, away from where it was heading.
        m_escapeLeft = kEscapeTime;
        m_escapeDirection = -direction;
        m_detourLeft = 0.f;
        m_stuck = true;
    }
    if (m_escapeLeft > 0.f) {
        m_escapeLeft -= dt;
        self->SetPosition(Swept(m_escapeDirection * step));
        if (m_escapeLeft <= 0.f) m_stuckFor = 0.f;
        return;
    }
    if (m_detourLeft > 0.f) {
        m_detourLeft -= dt;
        const engine::Vector3 side = engine::Vector3(-direction.z, 0.f, direction.x) * m_detourSide;
        const engine::Vector3 to = Swept((side * 0.8f + direction * 0.2f) * step);
        if (glm::length(to - from) < kBlockedShare * step) {
            m_detourSide = -m_detourSide; // that way is blocked too: the other side
            m_detourLeft = kDetourTime;
        }
        self->SetPosition(to);
        return;
    }
    const engine::Vector3 to = Swept(direction * step);
    if (step > 0.f && glm::length(to - from) < kBlockedShare * step) m_detourLeft = kDetourTime;
    self->SetPosition(to);
}

bool AiMovement::Held(const engine::GameObject& block) const {
    const CounterArea* area = _counterArea.get();
    return area && area->pullpos && area->Holds(block) &&
           glm::length(block.transform()->position() - area->PullPoint()) <= kHeldDistance;
}

bool AiMovement::Carries(const engine::GameObject& block) const {
    if (!_counterArea || !block.activeInHierarchy()) return false;
    engine::Vector3 d = block.transform()->position() - transform()->position();
    d.y = 0.f;
    return glm::length(d) <= kCarryDistance;
}

bool AiMovement::Carrying() const {
    const SceneHolder* holder = SceneHolder::Find();
    if (!holder) return false;
    for (const auto& entry : holder->Collectables())
        if (const engine::GameObject* g = entry.get(); g && Reachable(g) && Carries(*g)) return true;
    return false;
}

bool AiMovement::IsSpawnPlace(const engine::GameObject* target) const {
    const SpawnController* spawn = GetComponent<SpawnController>();
    return spawn && spawn->SpawnPos && spawn->SpawnPos->gameObject() == target;
}

void AiMovement::WaitAtHome() {
    const SpawnController* spawn = GetComponent<SpawnController>();
    engine::Transform* home = spawn && spawn->SpawnPos ? spawn->SpawnPos.get() : droppos.get();
    if (!home) return;
    engine::Transform* self = transform();
    engine::Vector3 d = home->position() - self->position();
    d.y = 0.f;
    const float dist = glm::length(d);
    if (dist <= kArrivalDistance) {
        if (AiController* avatar = aiController.get()) avatar->SetAnim(AnimationTypes::Idle);
        return;
    }
    const engine::Quaternion look = engine::QuatLookRotation(d);
    const float dt = engine::Time::deltaTime;
    self->SetRotation(glm::slerp(self->rotation(), look, std::clamp(dt * turnSmoothSpeed, 0.f, 1.f)));
    Walk(d / dist, dt);
    m_stuck = false; // stuck on the way home: it backs out, and has no block to give up
    if (AiController* avatar = aiController.get()) avatar->SetAnim(AnimationTypes::Run);
}

void AiMovement::Arrived() {
    if (movinghole) {
        engine::Log::Debug("Redirected");
        if (CounterArea* area = _counterArea.get()) area->AreaLeaved();
        movinghole = false;
        counter = 0;
        SpawnController* spawn = GetComponent<SpawnController>();
        targetPosition = spawn && spawn->SpawnPos ? spawn->SpawnPos->gameObject() : nullptr;
        m_targetSince = 0.f;
        return;
    }
    ++counter;
    // Home only with something to drop: an empty trip home would waste the walk. Catching up,
    // home with the first block the area really holds.
    const CounterArea* area = _counterArea.get();
    if (CatchingUp() ? area && area->count() > 0 : counter >= kArrivalsBeforeHome && Carrying()) GOTOBASE();
    else GetTarget();
}

BY_COMPONENT(AiMovement)
