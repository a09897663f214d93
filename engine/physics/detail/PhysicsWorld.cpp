#include "engine/physics/detail/PhysicsWorld.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Project.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <chrono>
#include <algorithm>

namespace engine {

namespace detail {

BodyState::BodyState() : emptyShape(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, emptyShape.get(), btVector3(1, 1, 1));
    info.m_linearDamping = 0; // drag is applied by the world, in the engine's own formula
    info.m_angularDamping = 0;
    body = std::make_unique<btRigidBody>(info);
    // Room for a body's usual colliders up front: a pooled block's first activation in play
    // then allocates nothing.
    constexpr size_t kCollidersReserve = 2;
    attached.reserve(kCollidersReserve);
    solids.reserve(kCollidersReserve);
}

BodyState::~BodyState() = default;

} // namespace detail

namespace {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::ToBt;



// Bullet's growing arrays sized up front for the busiest arena (500 blocks), so that a step
// reaching a new peak of bodies or contacts in play does not grow them (Bullet keeps what an
// array has grown to; sizes only, no behaviour). About 1.3 MB in all. The world's, solver's and
// dispatcher's arrays are protected members, hence these subclasses.
constexpr int kBulletBodiesReserve = 1024;   // bodies one island solves
constexpr int kBulletContactsReserve = 2048; // contact rows (and as many friction rows) of a step
constexpr int kBulletObjectsReserve = 1024;  // objects in the world: bodies, static colliders, triggers
constexpr int kBulletPairsReserve = 2048;    // overlapping broadphase pairs

class Solver final : public btSequentialImpulseConstraintSolver {
public:
    Solver() {
        m_tmpSolverBodyPool.reserve(kBulletBodiesReserve);
        m_tmpSolverContactConstraintPool.reserve(kBulletContactsReserve);
        m_tmpSolverContactFrictionConstraintPool.reserve(kBulletContactsReserve);
        m_orderTmpConstraintPool.reserve(kBulletContactsReserve);
        m_orderFrictionConstraintPool.reserve(kBulletContactsReserve);
    }
};

class World final : public btDiscreteDynamicsWorld {
public:
    World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
          btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        m_collisionObjects.reserve(kBulletObjectsReserve);
        m_nonStaticRigidBodies.reserve(kBulletObjectsReserve);
    }

    // Runs the island pass once over `count` entries of `placeholder` (a dynamic, awake body not
    // in the world) that form one island, so the list of an island's bodies that Bullet's island
    // manager fills (and cannot be told to reserve) is as long as the world's room before play
    // makes one island that large (a pile of touching blocks). The world holds nothing again
    // afterwards.
    void GrowIslandBodies(btRigidBody& placeholder, int count) {
        for (int i = 0; i < count; ++i) m_collisionObjects.push_back(&placeholder);
        btSimulationIslandManager& islands = *getSimulationIslandManager();
        islands.updateActivationState(this, getDispatcher()); // one element of the union-find each
        btUnionFind& unions = islands.getUnionFind();
        for (int i = 1; i < count; ++i) unions.unite(0, i);
        islands.storeIslandActivationState(this);
        struct Ignore final : btSimulationIslandManager::IslandCallback {
            void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
        } ignore;
        islands.buildAndProcessIslands(getDispatcher(), this, &ignore);
        m_collisionObjects.resize(0);
        unions.reset(0);
    }
};

class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(kBulletContactsReserve);
    }
};

// Grows the arrays Bullet has no way to reserve, before the world holds anything: the pair
// cache's pair array and hash tables (by adding and removing pairs of placeholder proxies) and
// the island manager's union-find and manifold list (by building islands once over placeholder
// manifolds) and its list of an island's bodies. The world is empty again afterwards and its
// counters are where they started.
void GrowUnreservableArrays(World& world) {
    btOverlappingPairCache& cache = *world.getPairCache();
    btDispatcher& dispatcher = *world.getDispatcher();
    std::vector<btBroadphaseProxy> proxies(2 * kBulletPairsReserve);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = int(i) + 1;
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    for (int i = 0; i < kBulletPairsReserve; ++i) cache.addOverlappingPair(&proxies[2 * i], &proxies[2 * i + 1]);
    for (int i = kBulletPairsReserve - 1; i >= 0; --i)
        cache.removeOverlappingPair(&proxies[2 * i], &proxies[2 * i + 1], &dispatcher);

    btSimulationIslandManager& islands = *world.getSimulationIslandManager();
    islands.getUnionFind().allocate(kBulletObjectsReserve);
    islands.getUnionFind().reset(0); // capacity kept, no elements: the world has no objects
    btSphereShape ball(0.5f); // a manifold reads its bodies' shapes
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &ball);
    btRigidBody a(info), b(info);
    std::vector<btPersistentManifold*> manifolds;
    manifolds.reserve(kBulletContactsReserve);
    for (int i = 0; i < kBulletContactsReserve; ++i) manifolds.push_back(dispatcher.getNewManifold(&a, &b));
    islands.buildIslands(&dispatcher, &world);
    for (btPersistentManifold* m : manifolds) dispatcher.releaseManifold(m);
    world.GrowIslandBodies(a, kBulletObjectsReserve);
}

// Replaces Bullet's group/mask test, which never pairs kinematic bodies with static objects.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PhysicsWorld::MayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

btTransform PoseOf(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

bool SameScale(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-5f)));
}

} // namespace

// Pairing rules:
//   - two colliders with no body never pair (static against static);
//   - colliders of one body never pair with each other;
//   - the project's layer matrix must let the two layers collide;
//   - a pair with a trigger needs a body on at least one side (kinematic counts);
//   - two solids need a dynamic body on at least one side (kinematic against kinematic or
//     static reports nothing).
bool PhysicsWorld::MayPair(const btCollisionObject* a, const btCollisionObject* b) {
    struct PairInfo {
        const Rigidbody* owner = nullptr;
        bool trigger = false;
        bool dynamic = false;
        int layer = 0;
        bool known = false;
    };
    auto infoOf = [](const btCollisionObject* o) {
        PairInfo i;
        if (o->getUserIndex() == detail::kBodyObject) {
            auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
            i.owner = rb;
            i.dynamic = !rb->isKinematic();
            i.layer = rb->m_state->layer;
            i.known = true;
        } else if (o->getUserIndex() == detail::kColliderObject) {
            auto* c = static_cast<const Collider*>(o->getUserPointer());
            i.owner = c->m_state->owner;
            i.trigger = c->isTrigger();
            i.dynamic = i.owner && !i.owner->isKinematic();
            i.layer = c->m_state->layer;
            i.known = true;
        }
        return i;
    };
    const PairInfo ia = infoOf(a), ib = infoOf(b);
    if (!ia.known || !ib.known) return true;
    if (!ia.owner && !ib.owner) return false;
    if (ia.owner == ib.owner) return false;
    if (Engine* e = Engine::TryGet(); e && !e->project().LayersCollide(ia.layer, ib.layer))
        return false;
    if (ia.trigger || ib.trigger) return true;
    return ia.dynamic || ib.dynamic;
}

PhysicsWorld::PhysicsWorld() {
    if (!detail::BulletMemoryInstalled()) Log::Error("Bullet's memory hooks are not set");
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<Dispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<Solver>();
    // Each object in the broadphase has a proxy and a leaf of the tree, with an inner node
    // above each leaf: their memory is in Bullet's free lists before play needs it.
    detail::ReserveBulletMemory(sizeof(btDbvtProxy), kBulletObjectsReserve);
    detail::ReserveBulletMemory(sizeof(btDbvtNode), 2 * kBulletObjectsReserve);
    auto world = std::make_unique<World>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get());
    GrowUnreservableArrays(*world);
    m_world = std::move(world);
    // Each island goes to the solver on its own instead of in batches of small islands. Islands
    // share no body, so the results are the same; the batch arrays, which Bullet gives no way to
    // size up front, then never grow in play.
    m_world->getSolverInfo().m_minimumSolverBatchSize = 1;
    m_filter = std::make_unique<PairFilter>();
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_world->setGravity(ToBt(m_gravity));
    // Room for a busy step's contacts up front: collecting them in play allocates nothing.
    constexpr size_t kContactsReserve = 1024;
    constexpr size_t kObjectsReserve = 2048; // bodies and colliders the world holds, room kept
    m_bodies.reserve(kObjectsReserve);
    m_bodyStates.reserve(kObjectsReserve);
    m_colliders.reserve(kObjectsReserve);
    constexpr size_t kManifoldPoints = 4; // the places CollectPairs keeps for each manifold
    m_points.reserve(kManifoldPoints * kObjectsReserve);
    m_compact.reserve(kContactsReserve);
    m_memos.reserve(kObjectsReserve);
    m_slots.reserve(kContactsReserve);
    m_fresh.reserve(kContactsReserve);
    m_runs.reserve(kContactsReserve);
    m_runOrder.reserve(kContactsReserve);
    m_prevPairs.reserve(kContactsReserve);
    m_currPairs.reserve(kContactsReserve);
    m_carried.reserve(kContactsReserve);
    m_merged.reserve(kContactsReserve);
    m_currRuns.reserve(kContactsReserve);
    m_events.reserve(kContactsReserve);
    m_standalone.reserve(kObjectsReserve);
    // The watches: a transform per object and ancestor, an item per object per chain link.
    constexpr size_t kChainLinks = 8;
    m_watchStart.reserve(kObjectsReserve * 2 + 1);
    m_watchItems.reserve(kObjectsReserve * kChainLinks);
    m_pushBodies.reserve(kObjectsReserve);
    m_pushStandalone.reserve(kObjectsReserve);
    m_moving.reserve(kObjectsReserve);
    m_pending.reserve(kObjectsReserve);
    m_dirty.reserve(kObjectsReserve);
    m_targets.reserve(kContactsReserve);
    m_scratch.reserve(kContactsReserve);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (objects destroyed after the systems): unlink them all.
    while (!m_colliders.empty()) RemoveCollider(*m_colliders.back());
    while (!m_bodies.empty()) RemoveBody(*m_bodies.back());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    m_gravity = g;
    m_world->setGravity(ToBt(g));
    for (Rigidbody* rb : m_bodies) rb->m_state->body->activate(true);
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderState& st = *c.m_state;
    if (st.world) return;
    st.world = this;
    st.listIndex = static_cast<int>(m_colliders.size());
    st.component = &c;
    st.transform = c.transform();
    m_colliders.push_back(&c);
    m_standaloneStale = true;
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState& st = *c.m_state;
    if (st.world != this) return;
    ForgetPairsOf(c);
    Detach(c);
    if (st.pending) {
        std::erase(m_pending, &c);
        st.pending = false;
    }
    Collider* last = m_colliders.back();
    m_colliders[st.listIndex] = last;
    last->m_state->listIndex = st.listIndex;
    m_colliders.pop_back();
    m_standaloneStale = true;
    st.listIndex = -1;
    st.world = nullptr;
    st.component = nullptr;
    st.transform = nullptr;
    st.object.reset();
}

void PhysicsWorld::MarkPending(Collider& c) {
    ColliderState& st = *c.m_state;
    if (st.world != this || st.pending) return;
    st.pending = true;
    m_pending.push_back(&c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    BodyState& st = *rb.m_state;
    if (st.world) return;
    st.world = this;
    st.listIndex = static_cast<int>(m_bodies.size());
    st.component = &rb;
    st.transform = rb.transform();
    m_bodies.push_back(&rb);
    m_bodyStates.push_back(&st);
    MarkDirty(rb);
    // Colliders below this body that were static (or rode on a body further up) now ride on it.
    rb.gameObject()->GetComponentsInChildren<Collider>(m_childColliders);
    for (Collider* c : m_childColliders)
        if (c->m_state->world == this) MarkPending(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState& st = *rb.m_state;
    if (st.world != this) return;
    ++m_structureEpoch; // its colliders ride on another body or on none
    RemoveBodyFromBullet(rb);
    // Its colliders fall back to the next body up, or become static.
    for (Collider* c : st.attached) {
        c->m_state->owner = nullptr;
        MarkPending(*c);
    }
    st.attached.clear();
    st.solids.clear();
    if (st.dirty) {
        std::erase(m_dirty, &rb);
        st.dirty = false;
    }
    if (st.moveListed) {
        std::erase(m_moving, &st);
        st.moveListed = false;
    }
    Rigidbody* last = m_bodies.back();
    m_bodies[st.listIndex] = last;
    m_bodyStates[st.listIndex] = last->m_state.get();
    last->m_state->listIndex = st.listIndex;
    m_bodies.pop_back();
    m_bodyStates.pop_back();
    st.component = nullptr;
    st.transform = nullptr;
    st.listIndex = -1;
    st.world = nullptr;
    st.body->setCollisionShape(st.emptyShape.get());
    st.compound.reset();
}

void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    BodyState& st = *rb.m_state;
    if (st.world != this || st.dirty) return;
    st.dirty = true;
    m_dirty.push_back(&rb);
}

void PhysicsWorld::ForgetPairsOf(const Collider& c) {
    const uint64_t k = detail::InstanceKey(c);
    std::erase_if(m_prevPairs, [k](const PairState& p) { return p.key.a == k || p.key.b == k; });
}

// ---- structure ----

void PhysicsWorld::Sync() {
    if (m_dispatching) {
        // Inside a contact callback: poses are pushed before the next step.
        return;
    }
    ResolveStructure();
    PushPoses();
    ResolveStructure(); // a scale change seen while pushing rebuilds the shape
}

void PhysicsWorld::ResolveStructure() {
    // Assigning may mark more colliders (never the same one twice in one pass).
    for (size_t i = 0; i < m_pending.size(); ++i) {
        Collider* c = m_pending[i];
        c->m_state->pending = false;
        Assign(*c);
    }
    m_pending.clear();
    for (size_t i = 0; i < m_dirty.size(); ++i) {
        Rigidbody* rb = m_dirty[i];
        rb->m_state->dirty = false;
        RebuildBody(*rb);
    }
    m_dirty.clear();
}

void PhysicsWorld::Detach(Collider& c) {
    ColliderState& st = *c.m_state;
    if (st.owner) {
        BodyState& bs = *st.owner->m_state;
        // The body may use this collider's shape: take it out of Bullet before the shape goes.
        RemoveBodyFromBullet(*st.owner);
        std::erase(bs.attached, &c);
        std::erase(bs.solids, &c);
        MarkDirty(*st.owner);
        st.owner = nullptr;
    }
    if (st.object && st.objectInWorld) {
        m_world->removeCollisionObject(st.object.get());
        ++m_structureEpoch;
        st.objectInWorld = false;
        m_standaloneStale = true;
    }
}

void PhysicsWorld::Assign(Collider& c) {
    ColliderState& st = *c.m_state;
    Detach(c);
    ++m_structureEpoch; // it may ride on another body
    Rigidbody* owner = nullptr;
    for (GameObject* g = c.gameObject(); g && !owner; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->m_state->world == this) owner = rb;
    const Vector3 scale = AbsScale(*c.transform());
    if (!st.shape || st.shapeStale || scale != st.scale) {
        c.CreateShape(scale, st.shape);
        st.shapeStale = false;
    }
    st.scale = scale;
    st.layer = c.gameObject()->layer();
    st.owner = owner;
    if (owner) {
        owner->m_state->attached.push_back(&c);
        if (!c.isTrigger()) {
            st.object.reset();
            MarkDirty(*owner);
            return;
        }
    }
    PlaceStandalone(c);
}

void PhysicsWorld::PlaceStandalone(Collider& c) {
    ColliderState& st = *c.m_state;
    if (!st.object) st.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st.object;
    o.setUserPointer(&c);
    o.setUserIndex(detail::kColliderObject);
    o.setCollisionShape(st.shape.get());
    int flags = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (st.owner) {
        // A trigger riding on a body: moved by us every step, never asleep.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.forceActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    const Transform& t = *c.transform();
    o.setWorldTransform(PoseOf(t.TransformPoint(c.center()), t.rotation()));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    st.chainVersion = st.chain.Version(&t);
    AddObject(o, false);
    st.objectInWorld = true;
    m_standaloneStale = true;
}

void PhysicsWorld::AddObject(btCollisionObject& o, bool body) {
    // Groups and masks let everything through; PairFilter decides.
    const int all = btBroadphaseProxy::AllFilter;
    ++m_structureEpoch;
    if (body) m_world->addRigidBody(static_cast<btRigidBody*>(&o), btBroadphaseProxy::DefaultFilter, all);
    else m_world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, all);
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& rb) {
    BodyState& st = *rb.m_state;
    if (!st.inWorld) return;
    m_world->removeRigidBody(st.body.get());
    ++m_structureEpoch;
    st.inWorld = false;
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    BodyState& st = *rb.m_state;
    RemoveBodyFromBullet(rb);
    ++m_structureEpoch; // the solids (the colliders its points name) are taken again
    const Transform& t = *rb.transform();
    const Vector3 bpos = t.position();
    const Quaternion brot = t.rotation();
    const Quaternion inv = glm::inverse(brot);

    st.solids.clear();
    for (Collider* c : st.attached)
        if (!c->isTrigger()) st.solids.push_back(c);

    // Each solid's pose in the body's (object) frame.
    std::vector<ChildPose>& children = m_childPoses;
    children.clear();
    Vector3 weighted{0};
    float total = 0;
    for (Collider* c : st.solids) {
        const Transform& ct = *c->transform();
        ChildPose ch{inv * (ct.TransformPoint(c->center()) - bpos), inv * ct.rotation()};
        const float w = std::max(c->Volume(c->m_state->scale), 1e-9f);
        weighted += ch.pos * w;
        total += w;
        children.push_back(ch);
    }
    st.com = rb.m_centerOfMassSet ? rb.m_centerOfMass : (total > 0 ? weighted / total : Vector3(0));

    btCollisionShape* shape = st.emptyShape.get();
    st.compound.reset();
    if (children.size() == 1 && glm::length(children[0].pos - st.com) < 1e-6f &&
        std::abs(children[0].rot.w) > 1.f - 1e-6f) {
        shape = st.solids[0]->m_state->shape.get();
    } else if (!children.empty()) {
        st.compound = std::make_unique<btCompoundShape>(children.size() > 8);
        for (size_t i = 0; i < children.size(); ++i)
            st.compound->addChildShape(PoseOf(children[i].pos - st.com, children[i].rot),
                                       st.solids[i]->m_state->shape.get());
        shape = st.compound.get();
    }
    btRigidBody& b = *st.body;
    b.setCollisionShape(shape);
    b.setUserPointer(&rb);
    b.setUserIndex(detail::kBodyObject);
    st.layer = rb.gameObject()->layer();
    rb.ApplySettings();
    const btTransform pose = PoseOf(bpos + brot * st.com, brot);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    st.chainVersion = st.chain.Version(&t);
    AddObject(b, true);
    st.inWorld = true;
    if (!rb.m_useGravity) b.setGravity(btVector3(0, 0, 0)); // addRigidBody sets world gravity
}

void PhysicsWorld::RefilterAll() {
    for (Rigidbody* rb : m_bodies) {
        BodyState& st = *rb->m_state;
        if (!st.inWorld) continue;
        m_world->removeRigidBody(st.body.get());
        AddObject(*st.body, true);
        if (!rb->m_useGravity) st.body->setGravity(btVector3(0, 0, 0));
    }
    for (Collider* c : m_colliders) {
        ColliderState& st = *c->m_state;
        if (!st.objectInWorld) continue;
        m_world->removeCollisionObject(st.object.get());
        AddObject(*st.object, false);
    }
}

// ---- poses ----

// With no layer edited since the last pass, every object's layer is the one it was filed
// under (filing and rebuilding take the current layer), so the layer checks are left out.
// A pass pushes, in list order (bodies, then standalone colliders), every object whose chain of
// transforms changed since it was last pushed or pulled, and every body with a move pending.
// While the watches hold, only the objects that follow a transform edited since the last pass
// can be among them (PushEdited); otherwise every object is looked at (PushAll) and the watches
// are taken again. Both push the same objects in the same order: Bullet's broadphase, and so
// the simulation, depends on that order.
void PhysicsWorld::PushPoses() {
    const uint64_t edits = Transform::editCount(), layerEdits = GameObject::layerEditCount();
    if (edits == m_pushedEdits && layerEdits == m_pushedLayerEdits && !m_movesPending) return;
    const bool checkLayers = layerEdits != m_pushedLayerEdits;
    m_pushedEdits = edits;
    m_pushedLayerEdits = layerEdits;
    m_movesPending = false;
    if (m_standaloneStale) {
        m_standalone.clear();
        for (Collider* c : m_colliders)
            if (c->m_state->objectInWorld) m_standalone.push_back(c->m_state.get());
        m_standaloneStale = false;
        m_watchesValid = false;
    }
    const bool watchesHold = m_watchesValid && !checkLayers && m_watchEpoch == m_structureEpoch &&
                             m_watchParentEdits == Transform::parentEditCount() &&
                             !Transform::watchedEditsOverflowed();
    if (watchesHold) {
        PushEdited();
    } else {
        PushAll(checkLayers);
        BuildWatches();
    }
    Transform::ClearWatchedEdits();
}

void PhysicsWorld::PushAll(bool checkLayers) {
    for (BodyState* st : m_bodyStates)
        if (st->inWorld) PushBody(*st, checkLayers);
    for (ColliderState* st : m_standalone)
        if (st->objectInWorld) PushStandalone(*st, checkLayers);
}

void PhysicsWorld::PushEdited() {
    const uint64_t pass = ++m_pushPass;
    m_pushBodies.clear();
    m_pushStandalone.clear();
    const uint32_t generation = m_watchGeneration;
    const uint32_t watches = static_cast<uint32_t>(m_watchStart.size()) - 1;
    for (const uint32_t tag : Transform::watchedEdits()) {
        const uint32_t k = (tag & ((1u << kWatchIndexBits) - 1)) - 1;
        if (tag >> kWatchIndexBits != generation || k >= watches) continue; // no longer followed
        for (uint32_t i = m_watchStart[k]; i < m_watchStart[k + 1]; ++i) {
            const uint32_t item = m_watchItems[i];
            if (item & kStandaloneItem) {
                ColliderState& st = *m_standalone[item & ~kStandaloneItem];
                if (st.pushPass == pass) continue;
                st.pushPass = pass;
                m_pushStandalone.push_back(item & ~kStandaloneItem);
            } else {
                BodyState& st = *m_bodyStates[item];
                if (st.pushPass == pass) continue;
                st.pushPass = pass;
                m_pushBodies.push_back(item);
            }
        }
    }
    // Bodies with a move pending are pushed by every pass until the step takes the move.
    std::erase_if(m_moving, [](BodyState* st) {
        if (st->moveHasPosition || st->moveHasRotation) return false;
        st->moveListed = false;
        return true;
    });
    for (BodyState* st : m_moving)
        if (st->pushPass != pass) {
            st->pushPass = pass;
            m_pushBodies.push_back(static_cast<uint32_t>(st->listIndex));
        }
    std::sort(m_pushBodies.begin(), m_pushBodies.end());
    std::sort(m_pushStandalone.begin(), m_pushStandalone.end());
    for (const uint32_t i : m_pushBodies)
        if (m_bodyStates[i]->inWorld) PushBody(*m_bodyStates[i], false);
    for (const uint32_t i : m_pushStandalone)
        if (m_standalone[i]->objectInWorld) PushStandalone(*m_standalone[i], false);
}

// Gives every transform that a live body or standalone collider follows (its own and each
// ancestor's) a watch tag of a new generation, and lists under each the objects that follow it.
// Tags of older generations still on transforms are ignored when their edits are read.
void PhysicsWorld::BuildWatches() {
    m_watchesValid = false;
    constexpr uint32_t kGenerations = 1u << (32 - kWatchIndexBits);
    m_watchGeneration = m_watchGeneration + 1 < kGenerations ? m_watchGeneration + 1 : 1;
    const uint32_t generation = m_watchGeneration;
    m_watchStart.clear();
    // The watch of each link of each object's chain (made on first sight), counted in
    // m_watchStart, then the items placed by those counts.
    auto watchOf = [&](Transform* t) -> uint32_t {
        const uint32_t tag = t->watchTag();
        if (tag >> kWatchIndexBits == generation) return (tag & ((1u << kWatchIndexBits) - 1)) - 1;
        const auto k = static_cast<uint32_t>(m_watchStart.size());
        m_watchStart.push_back(0);
        t->SetWatchTag(generation << kWatchIndexBits | (k + 1));
        return k;
    };
    for (int pass = 0; pass < 2; ++pass) {
        auto follow = [&](Transform* t, uint32_t item) {
            for (; t; t = t->parent()) {
                const uint32_t k = watchOf(t);
                if (pass == 0) ++m_watchStart[k];
                else m_watchItems[m_watchStart[k]++] = item;
            }
        };
        for (size_t i = 0; i < m_bodyStates.size(); ++i)
            if (m_bodyStates[i]->inWorld) follow(m_bodyStates[i]->transform, static_cast<uint32_t>(i));
        for (size_t i = 0; i < m_standalone.size(); ++i)
            if (m_standalone[i]->objectInWorld)
                follow(m_standalone[i]->transform, static_cast<uint32_t>(i) | kStandaloneItem);
        if (m_watchStart.size() >= (1u << kWatchIndexBits) - 1) return; // too many: full passes
        if (pass == 0) {
            // Counts to starts (the second walk moves each start to its watch's end).
            uint32_t at = 0;
            for (uint32_t& c : m_watchStart) {
                const uint32_t n = c;
                c = at;
                at += n;
            }
            m_watchItems.resize(at);
        }
    }
    // Each start now holds its watch's end, the next watch's start: shift them up by one.
    m_watchStart.insert(m_watchStart.begin(), 0);
    m_watchesValid = true;
    m_watchEpoch = m_structureEpoch;
    m_watchParentEdits = Transform::parentEditCount();
}

// Whether some object other than the body on `t` follows `t` (a collider or body below it).
bool PhysicsWorld::FollowedByOthers(const Transform& t) const {
    const uint32_t tag = t.watchTag();
    const uint32_t k = (tag & ((1u << kWatchIndexBits) - 1)) - 1;
    if (!m_watchesValid || tag >> kWatchIndexBits != m_watchGeneration || k + 1 >= m_watchStart.size()) return true;
    return m_watchStart[k + 1] - m_watchStart[k] > 1;
}

void PhysicsWorld::PushBody(BodyState& st, bool checkLayer) {
    Rigidbody& rb = *st.component;
    btRigidBody& b = *st.body;
    const Transform& t = *st.transform;
    const bool move = st.moveHasPosition || st.moveHasRotation;
    const uint64_t v = st.chain.Version(&t);
    if (v != st.chainVersion || move) {
        const Quaternion rot = st.moveHasRotation ? st.moveRotation : t.rotation();
        const Vector3 pos = st.moveHasPosition ? st.movePosition : t.position();
        const btTransform pose = PoseOf(pos + rot * st.com, rot);
        b.setWorldTransform(pose);
        // A kinematic body keeps its previous pose as the start of the sweep, so that
        // the step derives its velocity and pushes what is in the way.
        if (!rb.m_isKinematic) b.setInterpolationWorldTransform(pose);
        b.activate(true);
        m_world->updateSingleAabb(&b);
        st.chainVersion = v;
        if (!move)
            for (Collider* c : st.solids)
                if (!SameScale(AbsScale(*c->transform()), c->m_state->scale)) MarkPending(*c);
    }
    if (!checkLayer) return;
    if (const int layer = rb.gameObject()->layer(); layer != st.layer) {
        st.layer = layer;
        m_world->removeRigidBody(&b);
        AddObject(b, true);
        if (!rb.m_useGravity) b.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::PushStandalone(ColliderState& st, bool checkLayer) {
    Collider& c = *st.component;
    const Transform& t = *st.transform;
    const uint64_t v = st.chain.Version(&t);
    if (v != st.chainVersion) {
        st.chainVersion = v;
        st.object->setWorldTransform(PoseOf(t.TransformPoint(c.center()), t.rotation()));
        m_world->updateSingleAabb(st.object.get());
        if (!SameScale(AbsScale(t), st.scale)) MarkPending(c);
    }
    if (!checkLayer) return;
    if (const int layer = c.gameObject()->layer(); layer != st.layer) {
        st.layer = layer;
        m_world->removeCollisionObject(st.object.get());
        AddObject(*st.object, false);
    }
}

void PhysicsWorld::ApplyDrag(float dt) {
    for (Rigidbody* rb : m_bodies) {
        BodyState& st = *rb->m_state;
        st.wasActive = st.inWorld && st.body->isActive();
        btRigidBody& b = *st.body;
        if (st.wasActive && !rb->m_isKinematic) {
            if (rb->m_drag > 0)
                b.setLinearVelocity(b.getLinearVelocity() * std::max(0.f, 1.f - rb->m_drag * dt));
            if (rb->m_angularDrag > 0)
                b.setAngularVelocity(b.getAngularVelocity() * std::max(0.f, 1.f - rb->m_angularDrag * dt));
        }
        st.velocityBefore = FromBt(b.getLinearVelocity());
    }
}

// The poses written here are the bodies' own: their edits are not logged for the next pose
// pass, except for a transform that something else follows (a trigger riding below the body).
void PhysicsWorld::PullPoses() {
    Transform::PauseWatchedEdits(true);
    for (BodyState* sp : m_bodyStates) {
        BodyState& st = *sp;
        const bool moved = st.moveHasPosition || st.moveHasRotation;
        if (!st.inWorld) continue;
        Rigidbody& rb = *st.component;
        if (rb.m_isKinematic) {
            if (!moved) continue;
            Transform& t = *st.transform;
            if (st.moveHasPosition && st.moveHasRotation) t.SetPositionAndRotation(st.movePosition, st.moveRotation);
            else if (st.moveHasPosition) t.SetPosition(st.movePosition);
            else t.SetRotation(st.moveRotation);
            st.moveHasPosition = st.moveHasRotation = false;
            st.chainVersion = st.chain.Version(&t);
            if (FollowedByOthers(t)) t.NoteWatchedEdit();
        } else {
            if (!st.wasActive && !moved && !st.body->isActive()) continue;
            Transform& t = *st.transform;
            const btTransform& pose = st.body->getWorldTransform();
            const Quaternion rot = FromBt(pose.getRotation());
            t.SetPositionAndRotation(FromBt(pose.getOrigin()) - rot * st.com, rot);
            st.moveHasPosition = st.moveHasRotation = false;
            st.chainVersion = st.chain.Version(&t);
            if (FollowedByOthers(t)) t.NoteWatchedEdit();
        }
    }
    Transform::PauseWatchedEdits(false);
}

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    ResolveStructure();
    PushPoses();
    ResolveStructure();
    ApplyDrag(dt);
    const auto stepBegan = std::chrono::steady_clock::now();
    m_world->stepSimulation(dt, 1, dt);
    m_bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepBegan).count();
    ++m_stepCount;
    PullPoses();
    CollectPairs();
    DispatchEvents();
}

} // namespace engine
