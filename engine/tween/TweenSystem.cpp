#include "engine/tween/TweenSystem.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

using detail::TweenData;
using detail::TweenKind;
using detail::TweenState;

namespace {

// Frame times arrive as floats; sums of them miss exact boundaries by a few ulps.
constexpr double kTimeEpsilon = 1e-6;
// Tween slots made when the system starts (more are made when that many run at once).
constexpr uint32_t kPrewarmedSlots = 128;

// Serials are process-wide, so a handle kept past its engine never matches a tween of the next
// one.
uint32_t g_nextSerial = 1;

uint32_t NextSerial() {
    const uint32_t s = g_nextSerial++;
    if (g_nextSerial == 0)
        g_nextSerial = 1;
    return s;
}

// Calls a user function held in a slot. The function is moved out while it runs, so that the
// callback may replace it, or end its own tween, without destroying the code being run.
template <class Fn, class Call> void Guarded(Fn& slot, Call&& call) {
    if (!slot)
        return;
    Fn fn = std::move(slot);
    slot = nullptr;
    call(fn);
    if (!slot)
        slot = std::move(fn);
}

bool Alive(const TweenData& d, uint32_t serial) {
    return d.serial == serial && d.state == TweenState::Active;
}

} // namespace

TweenSystem* TweenSystem::s_current = nullptr;

TweenSystem::TweenSystem() {
    assert(!s_current && "one tween system per engine");
    s_current = this;
    m_slots.push_back(nullptr);
    // Slots made up front, handed out in the order growing would give them (1, 2, 3 ... after
    // every freed one), so that tweens started in play allocate nothing.
    m_slots.reserve(kPrewarmedSlots + 1);
    m_free.reserve(kPrewarmedSlots);
    m_active.reserve(kPrewarmedSlots);
    for (uint32_t i = 1; i <= kPrewarmedSlots; ++i) m_slots.push_back(std::make_unique<detail::TweenData>());
    for (uint32_t i = kPrewarmedSlots; i >= 1; --i) m_free.push_back(i);
}

TweenSystem::~TweenSystem() {
    if (s_current == this)
        s_current = nullptr;
}

uint32_t TweenSystem::Acquire() {
    if (m_free.empty()) {
        m_slots.push_back(std::make_unique<TweenData>());
        return static_cast<uint32_t>(m_slots.size() - 1);
    }
    const uint32_t index = m_free.back();
    m_free.pop_back();
    return index;
}

Tween TweenSystem::Activate(uint32_t index) {
    TweenData& d = *m_slots[index];
    d.serial = NextSerial();
    d.state = TweenState::Active;
    d.bornFrame = Engine::TryGet() && Engine::TryGet()->inFrame() ? Time::frameCount : -1;
    if (d.duration < 0 || !std::isfinite(d.duration))
        d.duration = 0;
    m_active.push_back(index);
    return Tween(index, d.serial);
}

TweenData* TweenSystem::Find(uint32_t index, uint32_t serial) const {
    if (index == 0 || index >= m_slots.size())
        return nullptr;
    TweenData* d = m_slots[index].get();
    return Alive(*d, serial) ? d : nullptr;
}

void TweenSystem::Tweens(float dt) {
    // Tweens started during this walk are appended and wait for the next frame.
    const size_t n = m_active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData& d = *m_slots[m_active[i]];
        if (d.state == TweenState::Active)
            Advance(d, dt);
    }
    ReleaseEnded();
}

void TweenSystem::Advance(TweenData& d, float dt) {
    if (d.bornFrame == Time::frameCount)
        return;
    // A destroyed target ends the tween silently: its callbacks most likely refer to it.
    if ((d.target.WasSet() && !d.target) || (d.transform.WasSet() && !d.transform)) {
        End(d, false);
        return;
    }
    if (d.paused)
        return;

    double step = d.unscaled ? Time::unscaledDeltaTime : dt;
    if (d.delay > 0) {
        d.delay -= step;
        if (d.delay > kTimeEpsilon)
            return;
        step = std::max(0.0, -d.delay);
        d.delay = 0;
    }
    if (!d.started && !Begin(d))
        return;

    d.elapsed += step;
    if (d.loops >= 0 && d.elapsed + kTimeEpsilon >= double(d.duration) * d.loops) {
        Finish(d);
        return;
    }
    const uint32_t serial = d.serial;
    Apply(d, ValueAt(d, d.elapsed));
    if (Alive(d, serial))
        Guarded(d.onUpdate, [](auto& fn) { fn(); });
}

bool TweenSystem::Begin(TweenData& d) {
    d.started = true;
    if (d.fixedStart)
        return true;
    const uint32_t serial = d.serial;
    const Vector4 start = Read(d);
    if (!Alive(d, serial))
        return false;
    d.start = start;
    return true;
}

void TweenSystem::Finish(TweenData& d) {
    const uint32_t serial = d.serial;
    if (!d.started && !Begin(d))
        return;
    Apply(d, FinalValue(d));
    if (!Alive(d, serial))
        return;
    Guarded(d.onUpdate, [](auto& fn) { fn(); });
    if (!Alive(d, serial))
        return;
    // Ended before the completion runs: inside it the handle is inert and a restart from the
    // callback makes a new tween.
    d.state = TweenState::Ended;
    Guarded(d.onComplete, [](auto& fn) { fn(); });
    Guarded(d.onKill, [](auto& fn) { fn(); });
}

void TweenSystem::End(TweenData& d, bool runOnKill) {
    d.state = TweenState::Ended;
    if (runOnKill)
        Guarded(d.onKill, [](auto& fn) { fn(); });
}

void TweenSystem::Kill(TweenData& d, bool complete) {
    if (d.state != TweenState::Active)
        return;
    if (complete)
        Finish(d);
    else
        End(d, true);
}

int TweenSystem::KillWhere(const Object* target, bool all, bool complete) {
    int count = 0;
    // Callbacks run by the kills may start tweens; those are left alone.
    const size_t n = m_active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData& d = *m_slots[m_active[i]];
        if (d.state != TweenState::Active)
            continue;
        if (!all && !Targets(d, target))
            continue;
        Kill(d, complete);
        ++count;
    }
    return count;
}

// A tween tied to a component (a transform tween to its transform) also counts as a tween of
// the component's object.
bool TweenSystem::Targets(const TweenData& d, const Object* target) {
    if (!target)
        return false;
    const Transform* t = d.transform.get();
    if (t && (t == target || t->gameObject() == target))
        return true;
    const Object* own = d.target.get();
    if (own == target)
        return true;
    const auto* c = dynamic_cast<const Component*>(own);
    return c && c->gameObject() == target;
}

bool TweenSystem::AnyOn(const Object* target) const {
    if (!target)
        return false;
    for (uint32_t index : m_active) {
        const TweenData& d = *m_slots[index];
        if (d.state == TweenState::Active && Targets(d, target))
            return true;
    }
    return false;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (uint32_t index : m_active)
        n += m_slots[index]->state == TweenState::Active;
    return n;
}

Vector4 TweenSystem::Read(TweenData& d) {
    Vector4 v{0};
    switch (d.kind) {
    case TweenKind::Float:
        Guarded(d.getFloat, [&](auto& fn) { v.x = fn(); });
        break;
    case TweenKind::Vector3:
        Guarded(d.getVector, [&](auto& fn) { v = Vector4(fn(), 0.f); });
        break;
    case TweenKind::Color:
        Guarded(d.getColor, [&](auto& fn) {
            const Color c = fn();
            v = {c.r, c.g, c.b, c.a};
        });
        break;
    case TweenKind::Position:
        if (Transform* t = d.transform.get())
            v = Vector4(t->position(), 0.f);
        break;
    case TweenKind::LocalPosition:
        if (Transform* t = d.transform.get())
            v = Vector4(t->localPosition(), 0.f);
        break;
    case TweenKind::Scale:
        if (Transform* t = d.transform.get())
            v = Vector4(t->localScale(), 0.f);
        break;
    }
    return v;
}

void TweenSystem::Apply(TweenData& d, const Vector4& v) {
    switch (d.kind) {
    case TweenKind::Float:
        Guarded(d.setFloat, [&](auto& fn) { fn(v.x); });
        break;
    case TweenKind::Vector3:
        Guarded(d.setVector, [&](auto& fn) { fn(Vector3(v)); });
        break;
    case TweenKind::Color:
        Guarded(d.setColor, [&](auto& fn) { fn(Color(v.x, v.y, v.z, v.w)); });
        break;
    case TweenKind::Position:
        if (Transform* t = d.transform.get())
            t->SetPosition(Vector3(v));
        break;
    case TweenKind::LocalPosition:
        if (Transform* t = d.transform.get())
            t->SetLocalPosition(Vector3(v));
        break;
    case TweenKind::Scale:
        if (Transform* t = d.transform.get())
            t->SetLocalScale(Vector3(v));
        break;
    }
}

Vector4 TweenSystem::ValueAt(const TweenData& d, double elapsed) const {
    if (d.duration <= 0)
        return d.end;
    const double cycles = elapsed / d.duration;
    const double cycle = std::floor(cycles);
    const float local = static_cast<float>(cycles - cycle);
    // A backward cycle is the forward one played in reverse, easing included.
    const bool backward = d.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
    const float p = EaseValue(d.ease, backward ? 1.f - local : local);
    return d.start + (d.end - d.start) * p;
}

Vector4 TweenSystem::FinalValue(const TweenData& d) const {
    if (d.loopType != LoopType::Yoyo)
        return d.end;
    // The last cycle played: the final one, or for an endless loop the one under way.
    double last = d.loops - 1;
    if (d.loops < 0)
        last = d.duration > 0 ? std::floor(d.elapsed / d.duration) : 0;
    return std::fmod(last, 2.0) == 1.0 ? d.start : d.end;
}

void TweenSystem::ReleaseEnded() {
    size_t w = 0;
    for (size_t r = 0; r < m_active.size(); ++r) {
        const uint32_t index = m_active[r];
        TweenData& d = *m_slots[index];
        if (d.state == TweenState::Active) {
            m_active[w++] = index;
            continue;
        }
        // Drops the callbacks and what they captured; the slot waits for the next tween.
        d = TweenData{};
        m_free.push_back(index);
    }
    m_active.resize(w);
}

} // namespace engine
