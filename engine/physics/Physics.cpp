#include "engine/physics/Physics.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"
#include "engine/core/Project.hpp"

#include <algorithm>

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// Ray lengths beyond this are cut: Bullet's ray AABB loses precision with huge values.
constexpr float kMaxRayLength = 1e5f;

struct QueryFilter {
    int mask = -1;
    bool triggers = true;
    bool Accepts(const Collider& c) const {
        if (c.isTrigger() && !triggers) return false;
        return (mask & (1 << c.gameObject()->layer())) != 0;
    }
};

QueryFilter MakeFilter(const PhysicsWorld& w, int mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.mask = mask;
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return f;
}

RaycastHit MakeHit(Collider& c, const Vector3& point, const Vector3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = &c;
    Rigidbody* rb = c.attachedRigidbody();
    h.rigidbody = rb;
    h.transform = rb ? rb->transform() : c.transform();
    return h;
}

// A static solid in `mask`: a collider with its own object (no body) that is not a trigger.
bool IsStaticSolid(const btCollisionObject* o, int mask) {
    if (o->getUserIndex() != detail::kColliderObject) return false; // a body, or not ours
    const Collider* c = PhysicsWorld::ColliderOf(o, -1);
    return c && !c->isTrigger() && (mask & (1 << c->gameObject()->layer())) != 0;
}

// Collects the nearest accepted hit, or all of them into `all` when it is set. Filtering per
// collider happens on each result, since one body object may hold colliders of several layers.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RaycastHit>* all = nullptr;
    Vector3 from{0}, dir{0};
    float length = 0;
    RaycastHit nearest;
    bool found = false;
    bool firstEnds = false; // only whether there is a hit is asked: the first one ends the cast

    // Objects whose colliders the filter turns away all are passed over before the exact test
    // (the character itself, trigger areas): what they would add is dropped anyway.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        return PhysicsWorld::AnyColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                           [this](const Collider& c) { return filter.Accepts(c); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        const float d = r.m_hitFraction * length;
        RaycastHit h = MakeHit(*c, from + dir * d, Normalized(FromBt(n)), d);
        found = true;
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = firstEnds ? 0 : r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        nearest = h;
        return m_closestHitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query = nullptr;
    std::vector<Collider*>* found = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o == query || PhysicsWorld::AnyColliderOf(o, [this](const Collider& c) { return filter.Accepts(c); });
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* o = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(o, firstIsQuery ? index1 : index0);
        if (c && filter.Accepts(*c) && std::find(found->begin(), found->end(), c) == found->end())
            found->push_back(c);
        return 0;
    }
};

void Overlap(btCollisionShape& shape, const btTransform& pose, int mask, QueryTriggerInteraction q,
             std::vector<Collider*>& found) {
    found.clear();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb;
    cb.filter = MakeFilter(w, mask, q);
    cb.query = &probe;
    cb.found = &found;
    w.bullet().contactTest(&probe, cb);
}

// How a ray meets a box, told apart with room to spare for Bullet's own ray test against
// convex shapes, which stops within about a centimetre of the surface: it may report a hit that
// early, or a hit for a ray that passes that close to an edge, and it reports none for a ray
// that starts inside.
enum class BoxRay { Miss, Hit, Unclear };
constexpr btScalar kBoxRayRoom = 0.05f;

// The slab test of the ray `from` + t `delta` (t in 0..1) against `box` at `pose`: Miss when
// even the box grown by kBoxRayRoom is missed; Hit, with the entry's `fraction` and outward
// `normal` (world), when the ray starts clear of the grown box and enters a face at least
// kBoxRayRoom inside its edges, kBoxRayRoom or more before the ray's end; else Unclear.
BoxRay RayIntoBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& delta,
                  btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 p = pose.invXform(from);
    const btVector3 d = delta * pose.getBasis(); // the basis transposed, times delta
    const btScalar length = delta.length();
    if (!(length > 0)) return BoxRay::Unclear;
    const btScalar room = kBoxRayRoom / length; // kBoxRayRoom as a fraction of the ray
    btScalar enter = 0, leave = 1, enterGrown = 0, leaveGrown = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const btScalar grown = half[i] + kBoxRayRoom;
        if (std::abs(d[i]) < btScalar(1e-9)) {
            if (std::abs(p[i]) > grown) return BoxRay::Miss;
            if (std::abs(p[i]) > half[i] - kBoxRayRoom) return BoxRay::Unclear; // runs along a face
            continue;
        }
        const btScalar inv = 1 / d[i];
        btScalar t0 = (-half[i] - p[i]) * inv, t1 = (half[i] - p[i]) * inv;
        btScalar g0 = (-grown - p[i]) * inv, g1 = (grown - p[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (g0 > g1) std::swap(g0, g1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        enterGrown = std::max(enterGrown, g0);
        leaveGrown = std::min(leaveGrown, g1);
    }
    if (enterGrown > leaveGrown) return BoxRay::Miss;
    if (axis < 0 || enterGrown <= 0 || enter > leave || enter > 1 - room) return BoxRay::Unclear;
    const btVector3 at = p + d * enter;
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::abs(at[i]) > half[i] - kBoxRayRoom) return BoxRay::Unclear;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    fraction = enter;
    normal = pose.getBasis() * n;
    return BoxRay::Hit;
}

// btCollisionWorld::rayTest's walk over the broadphase, with the boxes the ray clearly meets or
// misses answered by RayIntoBox instead of Bullet's iterative convex cast (most of a short
// ray's cost); every other shape and every unclear box takes Bullet's test. Only for callers
// that ask which object is nearest or whether there is a hit at all: the fraction of a box hit
// is the exact one, which may be up to a centimetre beyond the one Bullet's cast reports.
struct BoxFirstRay final : btBroadphaseRayCallback {
    btCollisionWorld::RayResultCallback& result;
    btTransform fromPose, toPose;
    btVector3 from, delta;

    BoxFirstRay(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& cb) : result(cb), from(rayFrom) {
        fromPose.setIdentity();
        fromPose.setOrigin(rayFrom);
        toPose.setIdentity();
        toPose.setOrigin(rayTo);
        delta = rayTo - rayFrom;
        const btVector3 dir = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(delta);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar fraction = 1;
            btVector3 normal;
            switch (RayIntoBox(*static_cast<const btBoxShape*>(shape), o->getWorldTransform(), from, delta, fraction,
                               normal)) {
            case BoxRay::Miss: return true;
            case BoxRay::Hit:
                if (fraction < result.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
                    result.addSingleResult(r, true);
                }
                return true;
            case BoxRay::Unclear: break;
            }
        }
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, shape, o->getWorldTransform(), result);
        return true;
    }
};

void BoxFirstRayTest(PhysicsWorld& w, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& cb) {
    BoxFirstRay ray(from, to, cb);
    w.bullet().getBroadphase()->rayTest(from, to, ray);
}

// Casts the ray; with `all` set every accepted hit is appended to it (unsorted), otherwise the
// nearest goes to `nearest` (may be null). A single-hit cast allocates nothing.
bool Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
          QueryTriggerInteraction q, std::vector<RaycastHit>* all, RaycastHit* nearest) {
    const Vector3 dir = Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    RayCallback cb;
    cb.filter = MakeFilter(w, mask, q);
    cb.all = all;
    cb.from = origin;
    cb.dir = dir;
    cb.length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * cb.length);
    if (!all && !nearest) {
        cb.firstEnds = true;
        BoxFirstRayTest(w, from, to, cb);
        return cb.found;
    }
    w.bullet().rayTest(from, to, cb);
    if (cb.found && nearest && !all) *nearest = cb.nearest;
    return cb.found;
}

// A wall hit of a character sweep: the nearest static solid whose face turns against the move.
// Floors and ramps (faces that look up) are no walls.
// Boxes the swept capsule clearly passes by (the floor under it, most of all) are turned away
// before Bullet's exact sweep, which reports hits only within about a millimetre.
struct WallCallback final : btCollisionWorld::ConvexResultCallback {
    int mask = -1;
    btVector3 move{0, 0, 0};
    btVector3 normal{0, 0, 0};
    // The capsule (upright): its centre at the sweep's start and end, its radius and the half
    // length of its segment.
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    btScalar radius = 0, halfSegment = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override { // bodies move themselves
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return IsStaticSolid(o, mask) && !ClearOfBox(*o);
    }
    // Whether one of the box's own axes parts the box from everything the capsule sweeps
    // through by more than kBoxRayRoom.
    bool ClearOfBox(const btCollisionObject& o) const {
        const btCollisionShape* shape = o.getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btTransform& pose = o.getWorldTransform();
        for (int i = 0; i < 3; ++i) {
            const btVector3 axis = pose.getBasis().getColumn(i);
            const btScalar centre = axis.dot(pose.getOrigin());
            const btScalar a = axis.dot(from), b = axis.dot(to);
            const btScalar reach = halfSegment * std::abs(axis.y()) + radius + kBoxRayRoom;
            if (std::min(a, b) - reach > centre + half[i] || std::max(a, b) + reach < centre - half[i]) return true;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        if (n.y() > kWalkable || n.dot(move) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        return r.m_hitFraction;
    }
    static constexpr float kWalkable = 0.5f;
};

constexpr float kSkin = 0.02f;     // kept between a swept character and the wall it meets
constexpr float kFloorLift = 0.1f; // the swept capsule's bottom stands this far above the floor
constexpr int kSlides = 3;

// The floor ray starts this far above the capsule's bottom, so that a character standing a
// little low (sunk into the floor) still finds the floor it stands in.
constexpr float kFloorRayLift = 0.5f;

bool FloorBelow(const Vector3& bottom, const CharacterSweep& s) {
    PhysicsWorld& w = PhysicsWorld::Get();
    const Vector3 from = bottom + Vector3(0, kFloorRayLift, 0);
    RayCallback cb;
    cb.filter = MakeFilter(w, s.layerMask, QueryTriggerInteraction::Ignore);
    cb.from = from;
    cb.dir = Vector3(0, -1, 0);
    cb.length = std::min(s.floorProbe + kFloorRayLift, kMaxRayLength);
    BoxFirstRayTest(w, ToBt(from), ToBt(from + cb.dir * cb.length), cb);
    return cb.found && !cb.nearest.rigidbody; // a block or a character is no floor to stand on
}

// btCollisionWorld::convexSweepTest for a shape that moves without turning: the same walk over
// the broadphase with the shape's bounds, and the same exact test of each object it passes,
// without working out a turn that is not there (the bounds' turning part is zero then).
struct MoveSweep final : btBroadphaseRayCallback {
    const btConvexShape& shape;
    btTransform from, to;
    btCollisionWorld::ConvexResultCallback& result;

    MoveSweep(const btConvexShape& s, const btVector3& a, const btVector3& b, btCollisionWorld::ConvexResultCallback& cb)
        : shape(s), from(btQuaternion::getIdentity(), a), to(btQuaternion::getIdentity(), b), result(cb) {
        const btVector3 delta = b - a;
        const btVector3 dir = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(delta);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(o->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(), o->getWorldTransform(),
                                                result, 0);
        return true;
    }
};

// Sweeps `shape`, unturned, from `a` to `b` (which differ).
void SweepUnturned(PhysicsWorld& w, const btConvexShape& shape, const btVector3& a, const btVector3& b,
                   btCollisionWorld::ConvexResultCallback& cb) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    MoveSweep sweep(shape, a, b, cb);
    w.bullet().getBroadphase()->rayTest(a, b, sweep, lo, hi);
}

} // namespace

Vector3 Physics::SweepCharacter(const Vector3& position, const Vector3& delta, const CharacterSweep& s) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    const float radius = std::max(s.radius, 1e-3f);
    // The capsule is lifted off the floor it stands on, so that only walls meet it.
    const float height = std::max(s.height - kFloorLift, 2.f * radius);
    btCapsuleShape shape(radius, height - 2.f * radius);
    const Vector3 offset = s.center + Vector3(0, 0.5f * kFloorLift, 0);
    const float bottom = s.center.y - 0.5f * s.height;

    Vector3 at = position;
    Vector3 left(delta.x, 0, delta.z);
    const Vector3 first = left;
    for (int i = 0; i < kSlides && glm::length(left) > 1e-6f; ++i) {
        WallCallback cb;
        cb.mask = s.layerMask;
        cb.move = ToBt(left);
        cb.from = ToBt(at + offset);
        cb.to = ToBt(at + offset + left);
        cb.radius = shape.getRadius();
        cb.halfSegment = shape.getHalfHeight();
        SweepUnturned(w, shape, cb.from, cb.to, cb);
        if (!cb.hasHit()) {
            at += left;
            break;
        }
        const float length = glm::length(left);
        const Vector3 dir = left / length;
        const float travel = std::max(0.f, cb.m_closestHitFraction * length - kSkin);
        at += dir * travel;
        if (s.response == SweepResponse::Stop) break;
        Vector3 n(cb.normal.x(), 0, cb.normal.z());
        if (glm::length(n) < 1e-5f) break;
        n = glm::normalize(n);
        const Vector3 rest = dir * (length - travel);
        left = rest - n * glm::dot(rest, n);
        if (glm::dot(left, first) <= 0) break; // never back along the way it came
    }

    if (s.floorProbe > 0 && at != position) {
        auto standsAt = [&](const Vector3& p) { return FloorBelow(p + Vector3(0, bottom, 0), s); };
        if (!standsAt(at)) {
            // Over the edge: keep the part of the move along the edge when sliding, else stay.
            const Vector3 alongX(at.x, at.y, position.z), alongZ(position.x, at.y, at.z);
            if (s.response == SweepResponse::Slide && std::abs(at.x - position.x) > 1e-6f && standsAt(alongX))
                at = alongX;
            else if (s.response == SweepResponse::Slide && std::abs(at.z - position.z) > 1e-6f && standsAt(alongZ))
                at = alongZ;
            else
                at = position;
        }
    }
    return at;
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Cast(origin, direction, maxDistance, layerMask, q, nullptr, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    return Cast(origin, direction, maxDistance, layerMask, q, nullptr, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, q);
    return hits;
}

size_t Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                           float maxDistance, int layerMask, QueryTriggerInteraction q) {
    hits.clear();
    Cast(origin, direction, maxDistance, layerMask, q, &hits, nullptr);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits.size();
}

namespace {
// The first static solid hit ends the cast: only whether there is one is asked.
struct StaticSolidCallback final : btCollisionWorld::RayResultCallback {
    int mask = -1;
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               IsStaticSolid(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        found = true;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = 0;
        return 0;
    }
};
} // namespace

bool Physics::RaycastStaticSolid(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    const Vector3 dir = Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    StaticSolidCallback cb;
    cb.mask = layerMask;
    BoxFirstRayTest(w, ToBt(origin), ToBt(origin + dir * std::min(maxDistance, kMaxRayLength)), cb);
    return cb.found;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> found;
    OverlapSphere(center, radius, found, layerMask, q);
    return found;
}

size_t Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& found, int layerMask,
                              QueryTriggerInteraction q) {
    btSphereShape shape(std::max(std::abs(radius), 1e-5f));
    Overlap(shape, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, q, found);
    return found.size();
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> found;
    OverlapBox(center, halfExtents, found, orientation, layerMask, q);
    return found;
}

size_t Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& found,
                           const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
    const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-5f));
    btBoxShape shape(ToBt(half));
    shape.setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    Overlap(shape, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), layerMask, q, found);
    return found.size();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layer1) +
                   " and " + std::to_string(layer2));
        return;
    }
    Engine::Get().project().SetLayersCollide(layer1, layer2, !ignore);
    PhysicsWorld::Get().RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !Engine::Get().project().LayersCollide(layer1, layer2);
}

} // namespace engine
