#pragma once
// Engine-internal: the dynamics world of the running game and the per-component state that
// ties Rigidbody and Collider components to Bullet objects. Only the physics module's own
// sources (and its tests and benchmarks) include this header.
//
// Ownership: every Bullet object is owned by the component it stands for (a Rigidbody owns its
// btRigidBody and compound shape, a Collider its shape and, when it is static or a trigger,
// its own btCollisionObject). The world only links them into Bullet's world while the
// components are live, and unlinks them in OnBecameDead or the component's destructor.
//
// One physics step (FixedStep, after every FixedUpdate of the step):
//   1. structure: colliders that became live or changed are assigned to their body (or made
//      static) and bodies whose set of colliders changed rebuild their shape;
//   2. poses set by game code (Transform::version() changed along the parent chain) are pushed
//      into Bullet; kinematic bodies get a swept move, dynamic ones a teleport; drag;
//   3. btDiscreteDynamicsWorld::stepSimulation(dt, 1, dt);
//   4. poses of awake dynamic bodies are written back to their transforms;
//   5. contact manifolds are turned into collider pairs, diffed with the previous step into
//      enter/stay/exit events, and the events are dispatched (main thread, outside Bullet).

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// True once Bullet's memory goes through our size-class free lists (BulletMemory.cpp); set
// before main. The world asks it so that a static link keeps that file.
bool BulletMemoryInstalled();
// Puts `count` blocks of `bytes` on Bullet's free list for that size, so that as many requests
// of it take no new heap memory (a no-op above the largest pooled size).
void ReserveBulletMemory(size_t bytes, size_t count);

// btCollisionObject::getUserIndex() tells what its user pointer is.
enum ObjectKind : int { kNoOwner = -1, kBodyObject = 1, kColliderObject = 2 };

// Sum over a transform and its ancestors of (version + 1): changes whenever any of them is
// edited or re-parented, since versions only grow.
// Inline: the pose pass asks it of every body and standalone collider several times a frame.
inline uint64_t ChainVersion(const Transform* t) {
    uint64_t v = 0;
    for (; t; t = t->parent()) v += t->version() + 1;
    return v;
}

// ChainVersion of one transform, remembering the chain it walked. A link whose version is
// unchanged still has the same parent (re-parenting edits the moved transform), so the links
// are checked from the transform up, each only after the one below it held: the remembered
// parent is then the live parent, and the sum is read off the links without the object hops.
// The pose passes ask it of every body and standalone collider many times a frame.
struct ChainCache {
    static constexpr int kLinks = 6; // deeper chains are walked every time
    const Transform* links[kLinks] = {};
    uint64_t versions[kLinks] = {};
    int count = 0;                   // 0: nothing remembered
    uint64_t sum = 0;

    uint64_t Version(const Transform* t) {
        if (count > 0 && links[0] == t) {
            int i = 0;
            while (i < count && links[i]->version() == versions[i]) ++i;
            if (i == count) return sum;
        }
        count = 0;
        uint64_t v = 0;
        int n = 0;
        for (const Transform* p = t; p; p = p->parent(), ++n) {
            if (n < kLinks) {
                links[n] = p;
                versions[n] = p->version();
            }
            v += p->version() + 1;
        }
        if (n <= kLinks) count = n;
        sum = v;
        return v;
    }
};

// An object's identity as one sortable number (slot index, then generation).
inline uint64_t InstanceKey(const Object& o) {
    const ObjectId id = o.GetInstanceID();
    return (uint64_t(id.index) << 32) | id.generation;
}

// Room for one collider's shape, made in place. A collider remakes its shape whenever its scale
// changes (a block scaling in remakes its box on every step of the scale); in place that costs
// no allocation, and the shape keeps its address, which the body's compound and Bullet's
// objects hold, until the structure pass rebuilds them.
class ShapeSlot {
public:
    static constexpr size_t kBytes = 96; // the largest collider shape, a capsule, is 80
    static constexpr size_t kAlign = 16; // Bullet's vectors
    ShapeSlot() = default;
    ShapeSlot(const ShapeSlot&) = delete;
    ShapeSlot& operator=(const ShapeSlot&) = delete;
    ~ShapeSlot() { Reset(); }

    template <class Shape, class... Args>
    Shape& Make(Args&&... args) {
        static_assert(sizeof(Shape) <= kBytes && alignof(Shape) <= kAlign);
        Reset();
        Shape* s = new (m_storage) Shape(std::forward<Args>(args)...);
        m_shape = s;
        return *s;
    }
    void Reset() {
        if (m_shape) m_shape->~btCollisionShape();
        m_shape = nullptr;
    }
    btCollisionShape* get() const { return m_shape; }
    explicit operator bool() const { return m_shape != nullptr; }

private:
    alignas(kAlign) unsigned char m_storage[kBytes];
    btCollisionShape* m_shape = nullptr;
};

struct ColliderState {
    PhysicsWorld* world = nullptr; // set while the collider is live
    int listIndex = -1;
    bool pending = false;          // waiting for (re)assignment in the next structure pass
    Rigidbody* owner = nullptr;    // the body it rides on; null when static
    // Kept while the collider is off, so that a collider coming back (a pooled block) with the
    // same settings and scale takes it again instead of a new one.
    ShapeSlot shape;
    bool shapeStale = true;        // the collider's settings changed since `shape` was made
    std::unique_ptr<btCollisionObject> object; // own object: static colliders and triggers
    bool objectInWorld = false;
    uint64_t chainVersion = ~0ull; // of the pose last pushed into `object`
    ChainCache chain;
    // Set while the collider is live: the pose pass walks the states, not the components.
    Collider* component = nullptr;
    // Who receives the collider's contact calls (its object, the object of the body it rides
    // on) and whether each has a component that handles them, as of the component edit count
    // and world structure epoch noted (see Listens).
    GameObject* receivers[2] = {};
    bool handles[2] = {};
    uint64_t receiversComponentEdits = ~0ull, receiversEpoch = ~0ull;
    Transform* transform = nullptr;
    int layer = 0;
    Vector3 scale{1};              // the absolute world scale the shape was built with
    uint64_t pushPass = 0;         // the pose pass that last took it as a candidate
};

struct BodyState {
    BodyState();
    ~BodyState();
    PhysicsWorld* world = nullptr; // set while the body is live
    int listIndex = -1;
    bool dirty = false;            // shape or settings must be rebuilt before the next step
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool wasActive = false;            // awake before the current step
    Vector3 velocityBefore{0};         // linear velocity before the current step's solver
    std::vector<Collider*> attached;   // every live collider riding on this body
    std::vector<Collider*> solids;     // the non-trigger ones, in child-shape order
    Vector3 com{0};                    // centre of mass in use, object-local frame
    uint64_t chainVersion = ~0ull;     // of the pose last pushed or pulled
    ChainCache chain;
    // Set while the body is live: the pose passes walk the states, not the components.
    Rigidbody* component = nullptr;
    Transform* transform = nullptr;
    int layer = 0;
    bool moveHasPosition = false, moveHasRotation = false;
    bool moveListed = false;           // in the world's list of bodies with a move pending
    uint64_t pushPass = 0;             // the pose pass that last took it as a candidate
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
};

} // namespace detail

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running game's world (created on first use).
    static PhysicsWorld& Get() { return Engine::Get().System<PhysicsWorld>(); }
    static PhysicsWorld* Find() {
        Engine* e = Engine::TryGet();
        return e ? e->FindSystem<PhysicsWorld>() : nullptr;
    }

    void FixedStep(float dt) override;

    Vector3 gravity() const { return m_gravity; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;

    // Brings Bullet up to date with the scene (structure and poses set by game code); queries
    // call it so that they see objects moved since the last step.
    void Sync();
    // Re-evaluates every pair filter (after the layer matrix changed).
    void RefilterAll();

    // Component registration (OnBecameLive / OnBecameDead / destructors).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkPending(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void MarkDirty(Rigidbody& rb);
    // A body was given a MovePosition/MoveRotation target to push before the next step.
    void NoteMove(detail::BodyState& st) {
        m_movesPending = true;
        if (!st.moveListed) {
            st.moveListed = true;
            m_moving.push_back(&st);
        }
    }

    // The collider a Bullet object (and, for a compound, its child index) stands for. Inline:
    // contact collection asks it for many points a step.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
        if (object->getUserIndex() == detail::kColliderObject) return static_cast<Collider*>(object->getUserPointer());
        if (object->getUserIndex() != detail::kBodyObject) return nullptr;
        const auto& solids = static_cast<Rigidbody*>(object->getUserPointer())->m_state->solids;
        if (solids.size() == 1) return solids[0];
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size()) return solids[childIndex];
        return nullptr;
    }
    // Whether any collider a Bullet object stands for (its one collider, or every solid of a
    // body) passes `accept`. Queries ask it before the narrowphase: an object none of whose
    // colliders could be reported costs no exact test.
    template <class Accept>
    static bool AnyColliderOf(const btCollisionObject* object, Accept&& accept) {
        if (object->getUserIndex() == detail::kColliderObject)
            return accept(*static_cast<const Collider*>(object->getUserPointer()));
        if (object->getUserIndex() != detail::kBodyObject) return false;
        for (const Collider* c : static_cast<const Rigidbody*>(object->getUserPointer())->m_state->solids)
            if (accept(*c)) return true;
        return false;
    }
    // Whether the broadphase may pair the two objects (see the rules in PhysicsWorld.cpp).
    static bool MayPair(const btCollisionObject* a, const btCollisionObject* b);

    btDiscreteDynamicsWorld& bullet() { return *m_world; }
    uint64_t stepCount() const { return m_stepCount; }
    // Seconds spent inside Bullet's stepSimulation since the world was made (benchmarks and
    // the app's frame statistics set the frame against it).
    double bulletStepSeconds() const { return m_bulletSeconds; }
    // The collider pairs touching after the last step that a contact handler listens to (pairs
    // of two colliders without one are kept per manifold only).
    size_t pairCount() const { return m_prevPairs.size(); }

private:
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct PairKey {
        uint64_t a = 0, b = 0;
        // Spelt out: the contact pass compares keys for every run, and the defaulted three-way
        // comparison compiles to a slower chain.
        friend bool operator==(const PairKey& x, const PairKey& y) { return x.a == y.a && x.b == y.b; }
        friend bool operator<(const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
    };
    struct ContactRun {
        PairKey key;
        Collider* a;
        Collider* b;
        uint32_t first, count; // into m_points
        int32_t manifold;      // the dispatcher's index of the manifold it came from; -1: mixed
        // The Bullet objects of a and b (read while hot, so that the diff need not chase the
        // colliders again), and whether the pair involves a trigger.
        const btCollisionObject* objectA;
        const btCollisionObject* objectB;
        bool trigger;
    };
    // A run's key and place, sorted in place of the (larger) runs themselves.
    struct RunOrder {
        PairKey key;
        uint32_t index;
    };
    struct PairState {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger;
    };
    // A solid collider's pose in its body's frame, while a body's shape is rebuilt.
    struct ChildPose {
        Vector3 pos;
        Quaternion rot;
    };
    // What the contact pass learnt of the manifold at one index of the dispatcher's list (see
    // CollectPairs): its two sides, resolved once, and its touching points of the last pass.
    struct ManifoldMemo {
        const btPersistentManifold* manifold = nullptr;
        uint64_t pass = ~0ull;  // the contact pass that wrote it
        uint64_t epoch = ~0ull; // m_structureEpoch then
        const btCollisionObject* o0 = nullptr;
        const btCollisionObject* o1 = nullptr;
        // Whether each side took part in the current step (the body's state, or a constant for
        // a standalone object): a manifold of two idle sides is not touched by the step.
        const bool* active0 = nullptr;
        const bool* active1 = nullptr;
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        PairKey key;
        bool usable = false;    // both sides resolved to two different colliders
        // Some receiver of either side handles contacts (HandlesContacts), as of componentEdits:
        // an unhandled pair's points are not written (see CollectPairs).
        bool handled = true;
        uint64_t componentEdits = ~0ull;
        bool swap = false;      // c1 has the lower key (it is the pair's first collider)
        bool trigger = false;
        int contacts = 0;       // the manifold's point count then
        uint32_t count = 0;     // its touching points (in its places of m_points)
        uint32_t sorted = ~0u;  // its run's place in that pass's sorted order; ~0u: no run
        // A pair of two colliders without a contact handler is untracked: it is in no pair
        // list and gives no run or event (no call would be made); `count` only tells whether
        // it touches (0 or 1). When a handler comes, the pair is tracked from then on and, had
        // it been touching, it is put among last pass's pairs (CarryPair).
        bool Untracked() const { return usable && !handled; }
    };
    struct PairEvent {
        Phase phase = Phase::Enter;
        bool trigger = false;
        Ref<Collider> a, b;
        uint32_t runBegin = 0, runEnd = 0; // into m_runOrder; empty for exits
    };

    void ResolveStructure();
    void Assign(Collider& c);
    void Detach(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void PlaceStandalone(Collider& c);
    void AddObject(btCollisionObject& o, bool body);
    void RemoveBodyFromBullet(Rigidbody& rb);
    void PushPoses();
    void PushAll(bool checkLayers);
    void PushEdited();
    void BuildWatches();
    bool FollowedByOthers(const Transform& t) const;
    void PushBody(detail::BodyState& st, bool checkLayer);
    void PushStandalone(detail::ColliderState& st, bool checkLayer);
    void ApplyDrag(float dt);
    void PullPoses();
    void CollectPairs();
    void CollectCompact();
    static Collider* SideCollider(const btCollisionObject* o, bool& perPoint);
    void SortRuns();
    bool SortRunsByMemo();
    void DispatchEvents();
    bool Listens(Collider& self);
    void RefreshReceivers(Collider& self);
    bool HandlesContacts(Collider& self);
    bool Handled(const ContactRun& r);
    bool TouchedUntrackedElsewhere(const btPersistentManifold* m, const PairKey& key, int at, uint64_t pass) const;
    void CarryPair(const ManifoldMemo& memo);
    void MergeCarried();
    void Send(Collider& self, Collider& other, const Ref<Collider>& otherRef, Phase phase,
              Collision* collision);
    void BuildCollision(Collision& out, Collider& self, Collider& other, const PairEvent& ev,
                        bool selfIsA);
    friend class Collision;
    std::span<const ContactPoint> GatherContacts(const Collision& c);
    void ForgetPairsOf(const Collider& c);
    static bool IsAwake(const Collider& c);
    // IsAwake(c) for the collider c of the Bullet object o, without the lookups when o is a body.
    static bool IsAwake(const Collider& c, const btCollisionObject& o);
    static Vector3 VelocityOf(const Collider& c);

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    Vector3 m_gravity{0, -9.81f, 0};
    uint64_t m_stepCount = 0;
    double m_bulletSeconds = 0;
    // Bumped whenever an object enters or leaves Bullet's world or a body's shape is rebuilt:
    // what the contact pass remembered of a manifold holds only while it is unchanged.
    uint64_t m_structureEpoch = 0;
    uint64_t m_contactPass = 0;

    std::vector<Rigidbody*> m_bodies;
    std::vector<detail::BodyState*> m_bodyStates; // m_bodies' states, in the same order
    std::vector<Collider*> m_colliders;
    // The colliders with their own object in Bullet (static ones, triggers), in m_colliders'
    // order: the pose pass walks only these. Taken again after any collider came, went or
    // gained or lost its object.
    std::vector<detail::ColliderState*> m_standalone;
    bool m_standaloneStale = true;
    std::vector<Collider*> m_pending;
    std::vector<Rigidbody*> m_dirty;
    // What the last pose pass saw: with no transform or layer edited since and no move asked
    // for, a pass finds nothing to push and is skipped (queries call Sync many times a frame).
    uint64_t m_pushedEdits = ~0ull, m_pushedLayerEdits = ~0ull;
    bool m_movesPending = false;
    std::vector<detail::BodyState*> m_moving; // bodies with a move pending (see NoteMove)
    // Which live bodies and standalone colliders follow each watched transform (the transform
    // itself or an ancestor of theirs): the items of watch k are m_watchItems[m_watchStart[k]]
    // up to m_watchStart[k + 1], each a body's list index or, with kStandaloneItem set, a place
    // in m_standalone. A transform's watch tag is the current generation and k + 1 (see
    // BuildWatches). Taken by a full pose pass; they hold while no object enters or leaves the
    // world, no body is rebuilt and no transform gets another parent.
    static constexpr uint32_t kStandaloneItem = 1u << 31;
    static constexpr int kWatchIndexBits = 20;
    std::vector<uint32_t> m_watchStart, m_watchItems;
    uint32_t m_watchGeneration = 0;
    bool m_watchesValid = false;
    uint64_t m_watchEpoch = ~0ull, m_watchParentEdits = ~0ull;
    uint64_t m_pushPass = 0;
    std::vector<uint32_t> m_pushBodies, m_pushStandalone; // PushEdited's candidates
    std::vector<Collider*> m_childColliders; // AddBody's buffer (a pooled body comes back often)
    std::vector<ChildPose> m_childPoses; // RebuildBody's scratch, kept so a rebuild allocates less

    // Contact bookkeeping, reused from step to step so that a steady state allocates nothing.
    // Touching points: kSlotPoints places per manifold, by the dispatcher's manifold index, so
    // that an idle manifold's points stay where the last pass put them (see CollectPairs).
    std::vector<ContactPoint> m_points;
    std::vector<ContactPoint> m_compact; // the points one after another, when runs must join
    const ContactPoint* m_pointBase = nullptr; // the one of the two that the runs index
    std::vector<ManifoldMemo> m_memos;      // by the dispatcher's manifold index
    std::vector<uint32_t> m_slots;          // SortRunsByMemo's scratch
    std::vector<RunOrder> m_fresh;          // SortRunsByMemo's scratch
    std::vector<ContactRun> m_runs;     // as the manifolds gave them (see SortRuns)
    std::vector<RunOrder> m_runOrder;   // m_runs in pair key order (see SortRuns)
    const ContactRun& Run(size_t sorted) const { return m_runs[m_runOrder[sorted].index]; }
    // The contact pass appends runs, pairs and events for most manifolds every step. Each is
    // written field by field in its place: copying a temporary just written on the stack
    // stalls (the wide loads of the copy wait for the narrow stores that built it).
    void PushRun(const PairKey& key, Collider* a, Collider* b, uint32_t first, uint32_t count, int32_t manifold,
                 const btCollisionObject* objectA, const btCollisionObject* objectB, bool trigger) {
        ContactRun& r = m_runs.emplace_back();
        r.key = key;
        r.a = a;
        r.b = b;
        r.first = first;
        r.count = count;
        r.manifold = manifold;
        r.objectA = objectA;
        r.objectB = objectB;
        r.trigger = trigger;
    }
    void PushEvent(Phase phase, bool trigger, const Ref<Collider>& a, const Ref<Collider>& b, uint32_t runBegin,
                   uint32_t runEnd) {
        PairEvent& e = m_events.emplace_back();
        e.phase = phase;
        e.trigger = trigger;
        e.a = a;
        e.b = b;
        e.runBegin = runBegin;
        e.runEnd = runEnd;
    }
    std::vector<PairState> m_prevPairs, m_currPairs;
    std::vector<PairState> m_carried, m_merged; // untracked pairs that got a handler (CarryPair)
    uint64_t m_lastComponentEdits = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_currRuns; // run range of each current pair
    std::vector<PairEvent> m_events;
    std::vector<Ref<Component>> m_targets;
    std::vector<ContactPoint> m_scratch;
    bool m_dispatching = false;
};

} // namespace engine
