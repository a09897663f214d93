// The contact half of the physics step: manifolds -> collider pairs -> enter/stay/exit events
// -> calls on the components of both sides. Runs on the main thread after stepSimulation has
// returned, never from inside Bullet.

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
// Contact points farther apart than this are not touching. Bullet keeps points a little
// beyond contact (up to its breaking threshold); resting contacts hover around zero.
constexpr float kSolidTouch = 0.01f;
constexpr float kTriggerTouch = 0.001f;
using detail::InstanceKey;
} // namespace

// Whether the side takes part in the simulation right now (a sleeping body or a static
// collider does not). Pairs of two idle sides stay paired but report no stay.
bool PhysicsWorld::IsAwake(const Collider& c) {
    if (const Rigidbody* rb = c.m_state->owner) return rb->m_state->body->isActive();
    return c.m_state->object && c.m_state->object->isActive();
}

// A collider riding a body is simulated exactly when its body is; the body's own Bullet object
// tells that directly.
bool PhysicsWorld::IsAwake(const Collider& c, const btCollisionObject& o) {
    if (o.getUserIndex() == detail::kBodyObject) return o.isActive();
    return IsAwake(c);
}

// The velocity the side had when it came into contact: before this step's solver separated
// the pair (a kinematic body's sweep velocity is only known after the step).
Vector3 PhysicsWorld::VelocityOf(const Collider& c) {
    const Rigidbody* rb = c.m_state->owner;
    if (!rb) return Vector3(0);
    if (rb->isKinematic()) return detail::FromBt(rb->m_state->body->getLinearVelocity());
    return rb->m_state->velocityBefore;
}

// The collider every contact point of a manifold has on the side of `o`, when that is known
// without the points: a standalone collider's object, or a body with one solid (its shape may
// be a compound of one child, whose points all name that solid). A body of several solids has
// a compound shape, and its points name their child: `perPoint` is set. Null when no collider
// takes contacts on that side (a body with no solids, an object that is not ours).
Collider* PhysicsWorld::SideCollider(const btCollisionObject* o, bool& perPoint) {
    if (o->getUserIndex() == detail::kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != detail::kBodyObject) return nullptr;
    const auto& solids = static_cast<Rigidbody*>(o->getUserPointer())->m_state->solids;
    if (solids.size() == 1) return solids[0];
    if (solids.size() > 1) perPoint = true;
    return nullptr;
}

namespace {
// The activity of a standalone object during a step: a static collider never takes part, a
// trigger riding on a body always does (it is kept awake).
const bool kIdleSide = false;
const bool kBusySide = true;
} // namespace

// Places for one manifold's points in m_points (Bullet keeps at most this many).
constexpr uint32_t kSlotPoints = 4;
static_assert(kSlotPoints == MANIFOLD_CACHE_SIZE);

// Manifolds are turned into runs of touching points: consecutive points of one collider pair.
// What a manifold's two sides stand for is resolved once and remembered by the manifold's
// place in the dispatcher's list, while no object entered or left the world. A manifold whose
// two sides both sat out the step (asleep, or static) was not visited by Bullet's narrowphase,
// so its touching points are the ones the last pass read: each manifold writes its points to
// its own places in m_points, where an idle one's are still found.
// Points of one pair from two manifolds in a row form one run; the places leave gaps between
// manifolds, so in that (rare) case the points are collected again one after another.
// Every manifold's touching points one after another in m_compact, and the runs over them:
// points of one pair that follow each other form one run, across manifolds too.
void PhysicsWorld::CollectCompact() {
    m_runs.clear();
    m_compact.clear();
    auto add = [this](const btManifoldPoint& pt, Collider* c0, Collider* c1, const btCollisionObject* o0,
                      const btCollisionObject* o1, bool trigger) {
        const uint64_t k0 = InstanceKey(*c0), k1 = InstanceKey(*c1);
        const bool swap = k1 < k0;
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        const PairKey key{swap ? k1 : k0, swap ? k0 : k1};
        const btVector3 normalOnB = pt.m_normalWorldOnB;
        ContactPoint& cp = m_compact.emplace_back();
        cp.point = detail::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = detail::FromBt(swap ? -normalOnB : normalOnB);
        cp.separation = pt.getDistance();
        cp.thisCollider = a;
        cp.otherCollider = b;
        const auto index = static_cast<uint32_t>(m_compact.size() - 1);
        if (!m_runs.empty() && m_runs.back().key == key && m_runs.back().first + m_runs.back().count == index)
            ++m_runs.back().count;
        else
            PushRun(key, a, b, index, 1, -1, swap ? o1 : o0, swap ? o0 : o1, trigger);
    };
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        // The memos were brought up to date by this pass (CollectPairs calls this after its walk).
        if (const ManifoldMemo& memo = m_memos[static_cast<size_t>(i)]; memo.manifold == m && memo.Untracked()) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool perPoint = false;
        Collider* c0 = SideCollider(o0, perPoint);
        Collider* c1 = SideCollider(o1, perPoint);
        if (!perPoint) {
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            const float touch = trigger ? kTriggerTouch : kSolidTouch;
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() <= touch) add(pt, c0, c1, o0, o1, trigger);
            }
            continue;
        }
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            c0 = ColliderOf(o0, pt.m_index0);
            c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            if (pt.getDistance() > (trigger ? kTriggerTouch : kSolidTouch)) continue;
            add(pt, c0, c1, o0, o1, trigger);
        }
    }
    m_pointBase = m_compact.data();
}

void PhysicsWorld::CollectPairs() {
    m_runs.clear();
    m_pointBase = m_points.data();
    const uint64_t pass = ++m_contactPass;
    bool join = false; // some run continues the run of another manifold
    // One touching point of the pair (c0 on o0, c1 on o1), written to place `index` and
    // appended to the current run.
    auto add = [this, &join](const btManifoldPoint& pt, Collider* c0, Collider* c1, const btCollisionObject* o0,
                             const btCollisionObject* o1, bool trigger, int32_t manifold, uint32_t index) {
        // Pairs are keyed with the lower instance id first; the normal is stored as seen by
        // that first collider (pointing from the second towards it).
        const uint64_t k0 = InstanceKey(*c0), k1 = InstanceKey(*c1);
        const bool swap = k1 < k0;
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        const PairKey key{swap ? k1 : k0, swap ? k0 : k1};
        const btVector3 normalOnB = pt.m_normalWorldOnB; // points towards o0
        ContactPoint& cp = m_points[index];
        cp.point = detail::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = detail::FromBt(swap ? -normalOnB : normalOnB);
        cp.separation = pt.getDistance();
        cp.thisCollider = a;
        cp.otherCollider = b;
        if (!m_runs.empty() && m_runs.back().key == key) {
            if (m_runs.back().first + m_runs.back().count == index) {
                ++m_runs.back().count;
                return;
            }
            join |= m_runs.back().manifold != manifold || manifold < 0;
        }
        PushRun(key, a, b, index, 1, manifold, swap ? o1 : o0, swap ? o0 : o1, trigger);
    };
    // The active flag a side's manifold memo watches.
    auto activeFlag = [](const btCollisionObject* o) -> const bool* {
        if (o->getUserIndex() == detail::kBodyObject)
            return &static_cast<const Rigidbody*>(o->getUserPointer())->m_state->wasActive;
        return o->isStaticObject() ? &kIdleSide : &kBusySide;
    };
    const int n = m_dispatcher->getNumManifolds();
    const uint64_t componentEdits = GameObject::componentEditCount();
    const bool editsChanged = componentEdits != m_lastComponentEdits;
    m_lastComponentEdits = componentEdits;
    m_carried.clear();
    if (m_memos.size() < static_cast<size_t>(n)) m_memos.resize(static_cast<size_t>(n));
    if (m_points.size() < kSlotPoints * static_cast<size_t>(n)) {
        m_points.resize(kSlotPoints * static_cast<size_t>(n));
        m_pointBase = m_points.data();
    }
    constexpr int kAhead = 4; // manifolds read ahead (each is its own block of memory)
    for (int i = 0; i < n; ++i) {
        // Its two objects and point count sit by its (public) list index.
        if (i + kAhead < n) __builtin_prefetch(&m_dispatcher->getManifoldByIndexInternal(i + kAhead)->m_index1a);
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        ManifoldMemo& memo = m_memos[static_cast<size_t>(i)];
        const uint32_t slot = kSlotPoints * static_cast<uint32_t>(i);
        const int count = m->getNumContacts();
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A memo of a pair nobody handled holds until a component comes or goes (a handler may).
        const bool known = memo.manifold == m && memo.epoch == m_structureEpoch && memo.o0 == o0 && memo.o1 == o1 &&
                           (memo.handled || memo.componentEdits == componentEdits);
        if (known && memo.pass + 1 == pass && memo.contacts == count && !*memo.active0 && !*memo.active1) {
            // Untouched since the last pass: the same touching points, in the same places.
            memo.pass = pass;
            if (memo.count == 0 || memo.Untracked()) continue;
            if (!m_runs.empty() && m_runs.back().key == memo.key) join = true;
            PushRun(memo.key, memo.swap ? memo.c1 : memo.c0, memo.swap ? memo.c0 : memo.c1, slot, memo.count, i,
                    memo.swap ? o1 : o0, memo.swap ? o0 : o1, memo.trigger);
            continue;
        }
        if (!known) {
            // What the memo knew of this manifold's pair last pass (see CarryPair below).
            const bool touchedUntracked = memo.manifold == m && memo.o0 == o0 && memo.o1 == o1 && memo.Untracked() &&
                                          memo.pass + 1 == pass && memo.count > 0;
            const PairKey lastKey = memo.key;
            memo = ManifoldMemo{};
            memo.manifold = m;
            memo.epoch = m_structureEpoch;
            memo.o0 = o0;
            memo.o1 = o1;
            memo.active0 = activeFlag(o0);
            memo.active1 = activeFlag(o1);
            bool perPoint = false;
            memo.c0 = SideCollider(o0, perPoint);
            memo.c1 = SideCollider(o1, perPoint);
            // A side of several solids names a collider per point: nothing to remember.
            memo.usable = !perPoint && memo.c0 && memo.c1 && memo.c0 != memo.c1;
            if (perPoint) memo.epoch = ~0ull;
            memo.componentEdits = componentEdits;
            if (memo.usable) {
                memo.handled = HandlesContacts(*memo.c0) || HandlesContacts(*memo.c1);
                memo.trigger = memo.c0->isTrigger() || memo.c1->isTrigger();
                const uint64_t k0 = InstanceKey(*memo.c0), k1 = InstanceKey(*memo.c1);
                memo.swap = k1 < k0;
                memo.key = {memo.swap ? k1 : k0, memo.swap ? k0 : k1};
                // An untracked pair that touched last pass and now has a handler (one came) joins
                // last pass's pairs, so that the handler hears a stay, not an enter.
                if (memo.handled && ((touchedUntracked && lastKey == memo.key) ||
                                     (editsChanged && TouchedUntrackedElsewhere(m, memo.key, i, pass))))
                    CarryPair(memo);
            }
        }
        memo.pass = pass;
        memo.contacts = count;
        memo.count = 0;
        if (count == 0) continue;
        uint32_t at = slot;
        if (memo.epoch != ~0ull) {
            // Every point of the manifold belongs to the same collider pair: resolved once.
            if (!memo.usable) continue;
            Collider* c0 = memo.c0;
            Collider* c1 = memo.c1;
            const float touch = memo.trigger ? kTriggerTouch : kSolidTouch;
            if (!memo.handled) {
                // No component of either side handles contacts: the pair is untracked, and only
                // whether it touches is remembered (see Untracked).
                for (int p = 0; p < count; ++p)
                    if (m->getContactPoint(p).getDistance() <= touch) {
                        memo.count = 1;
                        break;
                    }
                continue;
            }
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() <= touch) add(pt, c0, c1, o0, o1, memo.trigger, i, at++);
            }
            memo.count = at - slot;
            continue;
        }
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            if (pt.getDistance() > (trigger ? kTriggerTouch : kSolidTouch)) continue;
            add(pt, c0, c1, o0, o1, trigger, -1, at++);
        }
    }
    if (join) CollectCompact();
    SortRuns();
    for (size_t i = 0; i < m_runOrder.size(); ++i)
        if (const int32_t k = m_runs[m_runOrder[i].index].manifold; k >= 0)
            m_memos[static_cast<size_t>(k)].sorted = static_cast<uint32_t>(i);

    // Unique current pairs, each with its range of runs.
    m_currPairs.clear();
    m_currRuns.clear();
    for (size_t i = 0; i < m_runOrder.size();) {
        size_t j = i + 1;
        while (j < m_runOrder.size() && m_runOrder[j].key == m_runOrder[i].key) ++j;
        const ContactRun& r = Run(i);
        PairState& pair = m_currPairs.emplace_back();
        pair.key = r.key;
        pair.a = Ref<Collider>(r.a);
        pair.b = Ref<Collider>(r.b);
        pair.trigger = r.trigger;
        m_currRuns.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
        i = j;
    }

    if (!m_carried.empty()) MergeCarried();

    // Diff against the previous step (both lists sorted by key).
    m_events.clear();
    size_t p = 0, c = 0;
    while (p < m_prevPairs.size() || c < m_currPairs.size()) {
        if (c == m_currPairs.size() ||
            (p < m_prevPairs.size() && m_prevPairs[p].key < m_currPairs[c].key)) {
            const PairState& s = m_prevPairs[p++];
            PushEvent(Phase::Exit, s.trigger, s.a, s.b, 0, 0);
        } else if (p == m_prevPairs.size() || m_currPairs[c].key < m_prevPairs[p].key) {
            const PairState& s = m_currPairs[c];
            PushEvent(Phase::Enter, s.trigger, s.a, s.b, m_currRuns[c].first, m_currRuns[c].second);
            ++c;
        } else {
            PairState& s = m_currPairs[c];
            // A pair whose trigger flag flipped is a new pair of the other kind.
            if (s.trigger != m_prevPairs[p].trigger) {
                PushEvent(Phase::Exit, m_prevPairs[p].trigger, s.a, s.b, 0, 0);
                PushEvent(Phase::Enter, s.trigger, s.a, s.b, m_currRuns[c].first, m_currRuns[c].second);
            } else if (const ContactRun& r = Run(m_currRuns[c].first);
                       Handled(r) && (IsAwake(*r.a, *r.objectA) || IsAwake(*r.b, *r.objectB))) {
                // A stay nobody handles would call nothing: it is left out (a handler added
                // during this step's calls hears of the pair from the next step on).
                PushEvent(Phase::Stay, s.trigger, s.a, s.b, m_currRuns[c].first, m_currRuns[c].second);
            }
            ++p;
            ++c;
        }
    }
    m_prevPairs.swap(m_currPairs);
}

// A manifold moved to an earlier place of Bullet's list (a release moves the last manifold into
// the freed place) left its memo behind at a later place, not yet visited this pass: whether
// that memo's untracked pair touched last pass.
bool PhysicsWorld::TouchedUntrackedElsewhere(const btPersistentManifold* m, const PairKey& key, int at,
                                             uint64_t pass) const {
    for (size_t k = static_cast<size_t>(at) + 1; k < m_memos.size(); ++k) {
        const ManifoldMemo& old = m_memos[k];
        if (old.manifold == m && old.o0 == m->getBody0() && old.o1 == m->getBody1() && old.key == key)
            return old.Untracked() && old.pass + 1 == pass && old.count > 0;
    }
    return false;
}

void PhysicsWorld::CarryPair(const ManifoldMemo& memo) {
    PairState& pair = m_carried.emplace_back();
    pair.key = memo.key;
    pair.a = Ref<Collider>(memo.swap ? memo.c1 : memo.c0);
    pair.b = Ref<Collider>(memo.swap ? memo.c0 : memo.c1);
    pair.trigger = memo.trigger;
}

// Last pass's pairs with the carried ones put in (none of them was tracked, so none is there).
void PhysicsWorld::MergeCarried() {
    std::sort(m_carried.begin(), m_carried.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });
    m_carried.erase(std::unique(m_carried.begin(), m_carried.end(),
                                [](const PairState& x, const PairState& y) { return x.key == y.key; }),
                    m_carried.end());
    m_merged.clear();
    std::merge(m_prevPairs.begin(), m_prevPairs.end(), m_carried.begin(), m_carried.end(), std::back_inserter(m_merged),
               [](const PairState& x, const PairState& y) { return x.key < y.key; });
    m_prevPairs.swap(m_merged);
}

// Puts the runs in pair key order: m_runOrder lists them sorted (Run(i) is the i-th). Without
// two runs of one pair the sorted order is the only one: it is taken from the last pass's
// order where it can be (SortRunsByMemo), else found by sorting the small (key, place) records
// instead of the runs. With runs of one pair, the runs themselves go through std::sort as they
// always have, so that such runs keep the order they have always come out in.
void PhysicsWorld::SortRuns() {
    if (SortRunsByMemo()) return;
    m_runOrder.clear();
    for (uint32_t i = 0; i < m_runs.size(); ++i) m_runOrder.push_back({m_runs[i].key, i});
    std::sort(m_runOrder.begin(), m_runOrder.end(),
              [](const RunOrder& x, const RunOrder& y) { return x.key < y.key; });
    bool distinct = true;
    for (size_t i = 1; i < m_runOrder.size() && distinct; ++i)
        distinct = m_runOrder[i - 1].key < m_runOrder[i].key;
    if (distinct) return;
    std::sort(m_runs.begin(), m_runs.end(),
              [](const ContactRun& x, const ContactRun& y) { return x.key < y.key; });
    for (uint32_t i = 0; i < m_runOrder.size(); ++i) m_runOrder[i] = {m_runs[i].key, i};
}

// The runs of manifolds that had a run last pass, with the same pair (a manifold keeps its two
// objects), are in the order of the places they had: that order is sorted. Only the other runs
// are sorted, and the two lists merged. Returns false when the keys are not all distinct (the
// order is then left to SortRuns).
bool PhysicsWorld::SortRunsByMemo() {
    const uint32_t lastCount = static_cast<uint32_t>(m_prevPairs.size());
    m_slots.assign(lastCount, ~0u);
    m_fresh.clear();
    for (uint32_t i = 0; i < m_runs.size(); ++i) {
        const ContactRun& r = m_runs[i];
        const ManifoldMemo* memo = r.manifold >= 0 ? &m_memos[static_cast<size_t>(r.manifold)] : nullptr;
        // `sorted` still holds the last pass's place: it is written after this sort.
        if (memo && memo->sorted < lastCount && m_slots[memo->sorted] == ~0u && m_prevPairs[memo->sorted].key == r.key)
            m_slots[memo->sorted] = i;
        else
            m_fresh.push_back({r.key, i});
    }
    std::sort(m_fresh.begin(), m_fresh.end(), [](const RunOrder& x, const RunOrder& y) { return x.key < y.key; });
    m_runOrder.clear();
    size_t f = 0;
    for (const uint32_t i : m_slots) {
        if (i == ~0u) continue;
        const PairKey& key = m_runs[i].key;
        while (f < m_fresh.size() && m_fresh[f].key < key) m_runOrder.push_back(m_fresh[f++]);
        m_runOrder.push_back({key, i});
    }
    while (f < m_fresh.size()) m_runOrder.push_back(m_fresh[f++]);
    for (size_t i = 1; i < m_runOrder.size(); ++i)
        if (!(m_runOrder[i - 1].key < m_runOrder[i].key)) return false;
    return true;
}

void PhysicsWorld::BuildCollision(Collision& out, Collider& self, Collider& other,
                                  const PairEvent& ev, bool selfIsA) {
    Rigidbody* otherBody = other.m_state->world ? other.m_state->owner : other.attachedRigidbody();
    out.m_collider = &other;
    out.m_rigidbody = otherBody;
    out.m_gameObject = otherBody ? otherBody->gameObject() : other.gameObject();
    out.m_relativeVelocity = VelocityOf(other) - VelocityOf(self);
    out.m_world = this;
    out.m_runBegin = ev.runBegin;
    out.m_runEnd = ev.runEnd;
    out.m_flip = !selfIsA;
    out.m_contacts = {};
    out.m_contactsReady = ev.runBegin == ev.runEnd;
}

// Most callbacks never read the contacts, so they are put together only when asked for.
std::span<const ContactPoint> PhysicsWorld::GatherContacts(const Collision& c) {
    if (!c.m_flip && c.m_runEnd - c.m_runBegin == 1) {
        const ContactRun& r = Run(c.m_runBegin);
        return std::span<const ContactPoint>(m_pointBase + r.first, r.count);
    }
    m_scratch.clear();
    for (uint32_t i = c.m_runBegin; i < c.m_runEnd; ++i) {
        const ContactRun& r = Run(i);
        for (uint32_t k = 0; k < r.count; ++k) {
            ContactPoint cp = m_pointBase[r.first + k];
            if (c.m_flip) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            m_scratch.push_back(cp);
        }
    }
    return m_scratch;
}

void Collision::GatherContacts() const {
    m_contacts = m_world ? m_world->GatherContacts(*this) : std::span<const ContactPoint>{};
    m_contactsReady = true;
}

void PhysicsWorld::Send(Collider& self, Collider& other, const Ref<Collider>& otherRef,
                        Phase phase, Collision* collision) {
    // The collider's own object, then the object of the body it rides on.
    Rigidbody* body = self.m_state->world ? self.m_state->owner : self.attachedRigidbody();
    Ref<GameObject> receivers[2] = {Ref<GameObject>(self.gameObject()), nullptr};
    if (body && body->gameObject() != self.gameObject()) receivers[1] = body->gameObject();
    for (const Ref<GameObject>& r : receivers) {
        GameObject* go = r.get();
        if (!go || !go->activeInHierarchy()) continue;
        // Only components that handle contacts are called (most blocks have none).
        m_targets.clear();
        for (const auto& comp : go->components())
            if (comp->callbacks() & kCallsContacts) m_targets.emplace_back(comp.get());
        for (const Ref<Component>& t : m_targets) {
            Component* comp = t.get();
            if (!comp || !otherRef) continue;
            if (collision) {
                switch (phase) {
                case Phase::Enter: comp->OnCollisionEnter(*collision); break;
                case Phase::Stay: comp->OnCollisionStay(*collision); break;
                case Phase::Exit: comp->OnCollisionExit(*collision); break;
                }
            } else {
                switch (phase) {
                case Phase::Enter: comp->OnTriggerEnter(other); break;
                case Phase::Stay: comp->OnTriggerStay(other); break;
                case Phase::Exit: comp->OnTriggerExit(other); break;
                }
            }
        }
    }
}

// The receivers of a collider in the world (its object, its body's object) and whether each has
// a component that handles contacts, taken again after a component came or went anywhere or the
// world's structure changed.
void PhysicsWorld::RefreshReceivers(Collider& self) {
    detail::ColliderState& st = *self.m_state;
    if (st.receiversComponentEdits == GameObject::componentEditCount() && st.receiversEpoch == m_structureEpoch) return;
    st.receiversComponentEdits = GameObject::componentEditCount();
    st.receiversEpoch = m_structureEpoch;
    st.receivers[0] = self.gameObject();
    st.receivers[1] = st.owner && st.owner->gameObject() != self.gameObject() ? st.owner->gameObject() : nullptr;
    for (int i = 0; i < 2; ++i) {
        st.handles[i] = false;
        if (GameObject* go = st.receivers[i])
            for (const auto& comp : go->components())
                if (comp->callbacks() & kCallsContacts) st.handles[i] = true;
    }
}

// Whether a receiver of the collider's contacts has a component that handles them, active or
// not (Listens asks about now; this answer holds until a component comes or goes, or the
// world's structure changes). A collider outside this world counts as handled.
bool PhysicsWorld::HandlesContacts(Collider& self) {
    if (self.m_state->world != this) return true;
    RefreshReceivers(self);
    return self.m_state->handles[0] || self.m_state->handles[1];
}

// Whether either collider of a run's pair has a handler: the manifold's memo knows, for a run
// of one manifold.
bool PhysicsWorld::Handled(const ContactRun& r) {
    if (r.manifold >= 0) return m_memos[static_cast<size_t>(r.manifold)].handled;
    return HandlesContacts(*r.a) || HandlesContacts(*r.b);
}

// Whether Send(self, ...) would call anything: some component of the receivers handles contacts.
// Most events are between blocks, which have no such component; they need no Collision built.
// For a collider in the world the receivers and whether they have such a component are
// remembered until a component comes or goes anywhere or the world's structure changes; only
// their activity is read each time.
bool PhysicsWorld::Listens(Collider& self) {
    detail::ColliderState& st = *self.m_state;
    if (st.world == this) {
        RefreshReceivers(self);
        return (st.handles[0] && st.receivers[0]->activeInHierarchy()) ||
               (st.handles[1] && st.receivers[1]->activeInHierarchy());
    }
    Rigidbody* body = st.world ? st.owner : self.attachedRigidbody();
    GameObject* receivers[2] = {self.gameObject(), nullptr};
    if (body && body->gameObject() != self.gameObject()) receivers[1] = body->gameObject();
    for (GameObject* go : receivers) {
        if (!go || !go->activeInHierarchy()) continue;
        for (const auto& comp : go->components())
            if (comp->callbacks() & kCallsContacts) return true;
    }
    return false;
}

void PhysicsWorld::DispatchEvents() {
    m_dispatching = true;
    Collision col;
    for (size_t i = 0; i < m_events.size(); ++i) {
        const PairEvent ev = m_events[i];
        Collider* a = ev.a.get();
        Collider* b = ev.b.get();
        if (!a || !b) continue;
        if (ev.trigger) {
            if (Listens(*a)) Send(*a, *b, ev.b, ev.phase, nullptr);
            if (ev.a && ev.b && Listens(*b)) Send(*b, *a, ev.a, ev.phase, nullptr);
        } else {
            if (Listens(*a)) {
                BuildCollision(col, *a, *b, ev, true);
                Send(*a, *b, ev.b, ev.phase, &col);
            }
            if (ev.a && ev.b && Listens(*b)) {
                BuildCollision(col, *b, *a, ev, false);
                Send(*b, *a, ev.a, ev.phase, &col);
            }
        }
    }
    m_dispatching = false;
}

} // namespace engine
