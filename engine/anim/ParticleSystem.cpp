#include "engine/anim/ParticleSystem.hpp"

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr size_t kTargetsReserve = 8; // systems one Play reaches (its own and its children's)
constexpr size_t kLiveReserve = 256;  // systems live at once, room made with the list
// Each system gets its own generator, seeded in creation order, so effects neither draw from
// nor disturb the game's random sequence and a run stays repeatable.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    return 0x9e3779b9u * ++counter;
}
} // namespace

void ParticleSystem::Reflect(ClassBuilder<ParticleSystem>& c) {
    c.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stopAction", &ParticleSystem::stopAction);
}

LiveList<ParticleSystem>& ParticleSystem::LiveSystems() {
    static LiveList<ParticleSystem> list = [] {
        LiveList<ParticleSystem> l;
        l.Reserve(kLiveReserve);
        return l;
    }();
    return list;
}
const std::vector<ParticleSystem*>& ParticleSystem::Live() { return LiveSystems().items(); }

// A system deleted without going through OnBecameDead (an engine torn down mid-frame) must not
// stay on the list.
ParticleSystem::~ParticleSystem() { OnBecameDead(); }

void ParticleSystem::OnBecameDead() { LiveSystems().Remove(m_liveIndex); }

void ParticleSystem::OnBecameLive() {
    // Room for the most particles there can be and for the play targets, taken when the system
    // comes to life (at a level's load), not at its first burst in play.
    if (m_particles.capacity() < static_cast<size_t>(std::max(maxParticles, 0)))
        m_particles.reserve(static_cast<size_t>(maxParticles));
    m_targets.reserve(kTargetsReserve);
    LiveSystems().Add(this, m_liveIndex);
    if (!m_inSystem) {
        m_inSystem = true;
        Engine::Get().System<detail::AnimationSystem>().Add(this);
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    m_playing = false;
    m_particles.clear();
}

const std::vector<ParticleSystem*>& ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !gameObject()) {
        m_targets.assign(1, this);
        return m_targets;
    }
    // Own systems first, then the children's; inactive children are left alone.
    gameObject()->GetComponentsInChildren(m_targets, false);
    return m_targets;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        if (p != this && !p->isActiveAndEnabled()) continue;
        p->m_playing = true;
        p->m_time = 0.f;
        p->m_rateCarry = 0.f;
        p->Burst();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->m_playing = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->m_particles.clear();
}

void ParticleSystem::Burst() { Emit(burstCount); }

void ParticleSystem::Emit(int count) {
    if (!m_seeded) {
        m_rng.seed(NextSeed());
        m_seeded = true;
    }
    Transform* t = transform();
    const Vector3 origin = t ? t->position() : Vector3(0.f);
    const Quaternion rot = t ? t->rotation() : Quaternion(1, 0, 0, 0);
    const float maxAngle = std::clamp(coneAngle, 0.f, 180.f) * Mathf::Deg2Rad;
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(std::max(count, 0), room);
    // Room for the most there can be, once: emitting again (a pooled effect replayed) reuses it.
    if (count > 0 && m_particles.capacity() < static_cast<size_t>(std::max(maxParticles, 0)))
        m_particles.reserve(static_cast<size_t>(maxParticles));
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap of half angle maxAngle around +y.
        const float cosA = 1.f - unit(m_rng) * (1.f - std::cos(maxAngle));
        const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
        const float phi = unit(m_rng) * 2.f * Mathf::PI;
        const Vector3 dir = rot * Vector3(sinA * std::cos(phi), cosA, sinA * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    if (m_playing) {
        const float before = m_time;
        m_time += dt;
        if (looping && duration > 0.f && m_time >= duration) {
            m_time = std::fmod(m_time, duration);
            Burst();
        }
        const float emitting = looping ? dt : std::max(0.f, std::min(m_time, duration) - before);
        m_rateCarry += std::max(rateOverTime, 0.f) * emitting;
        const int n = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(n);
        Emit(n);
    }
    const Vector3 g(0.f, -kGravity * gravityModifier, 0.f);
    for (auto& p : m_particles) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.age += dt;
        if (fadeOut) p.color.a = startColor.a * std::max(0.f, 1.f - p.age / p.lifetime);
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_playing && !looping && m_time >= duration && m_particles.empty()) {
        m_playing = false;
        // Last: switching the object off stops and clears this system.
        if (stopAction == ParticleStopAction::Disable) gameObject()->SetActive(false);
    }
}

BY_COMPONENT(ParticleSystem)

} // namespace engine
