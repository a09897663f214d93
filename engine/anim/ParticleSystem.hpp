#pragma once
// ParticleSystem: a short burst (and optionally a steady stream) of point particles, simulated
// headless so the renderer only has to draw `particles()`.
//
// Play emits the burst at once from the object's world position, in a cone around its up axis,
// and starts the emission clock; a looping system bursts again at the start of each `duration`.
// Particles move under gravity (9.81 * gravityModifier downwards), fade out over their
// lifetime when `fadeOut` is set and die at its end. Stop ends emission and lets the live
// particles finish; Clear removes them. Play, Stop and Clear act on the systems of child
// objects as well unless told otherwise. An enabled system with `playOnAwake` plays each time
// it becomes active; deactivating it stops and clears it. Simulation runs once a frame in the
// animation system's Tweens phase with Time::deltaTime. With `stopAction` Disable, a system
// that stops on its own (a non-looping one whose duration has passed and whose last particle
// has died) switches its object off, so a pooled effect goes back to its pool. Main thread only.

#include "engine/core/Component.hpp"
#include "engine/core/LiveList.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Registry.hpp"

#include <random>
#include <vector>

namespace engine {

// What a system does once it has stopped on its own.
enum class ParticleStopAction { None, Disable };
BY_ENUM_NAMES(ParticleStopAction, "None", "Disable")

namespace detail {
class AnimationSystem;
}

struct Particle {
    Vector3 position; // world space
    Vector3 velocity; // units per second
    float age = 0.f;
    float lifetime = 1.f;
    float size = 0.1f;  // world units
    Color color;        // start colour, with alpha faded when fadeOut is set
};

class ParticleSystem : public Behaviour {
public:
    ~ParticleSystem() override;
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.f;       // seconds of emission per cycle
    int burstCount = 12;        // particles emitted at the start of each cycle
    float rateOverTime = 0.f;   // further particles per second while emitting
    float startLifetime = 0.8f; // seconds
    float startSpeed = 3.f;     // units per second
    float startSize = 0.15f;
    Color startColor = Color::White();
    float gravityModifier = 1.f;
    float coneAngle = 45.f;     // half angle around the object's up axis, degrees (180: all round)
    bool fadeOut = true;
    int maxParticles = 256;     // emission beyond this is dropped
    ParticleStopAction stopAction = ParticleStopAction::None;
    static void Reflect(ClassBuilder<ParticleSystem>& c);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);

    // From Play until Stop, or for a system that does not loop, until its duration has passed
    // and its last particle has died.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && (looping || m_time < duration); }
    bool IsAlive() const { return isEmitting() || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Seconds since Play within the current cycle.
    float time() const { return m_time; }

    // Moves the simulation on by `deltaTime` seconds (the animation system calls it once a frame;
    // tests may call it directly).
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnBecameLive() override;
    void OnBecameDead() override;

    // Systems that are enabled and on an active object, in the order they became so (what the
    // renderer draws).
    static const std::vector<ParticleSystem*>& Live();

private:
    static LiveList<ParticleSystem>& LiveSystems();
    int m_liveIndex = -1;
    void Burst();
    // This system, or it and the live ones below it, in a buffer kept for the next call.
    const std::vector<ParticleSystem*>& Targets(bool withChildren);
    std::vector<ParticleSystem*> m_targets;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0.f;
    float m_rateCarry = 0.f; // fractional particles owed by rateOverTime
    std::mt19937 m_rng{0x5eed};
    bool m_seeded = false;
    friend class detail::AnimationSystem;
    bool m_inSystem = false;
};

} // namespace engine
