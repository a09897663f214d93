#pragma once
// Engine-internal: the frame hook that advances every live Animator and ParticleSystem once a
// frame, in the Tweens phase after the tweening library (order 100), with Time::deltaTime.

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"

#include <vector>

namespace engine {

class Animator;
class ParticleSystem;

namespace detail {

class AnimationSystem : public EngineSystem {
public:
    void Add(Animator* a);
    void Add(ParticleSystem* p);
    void Tweens(float dt) override;
    int Order() const override { return 100; }

private:
    template <class T, class F>
    static void Walk(std::vector<Ref<T>>& list, F&& step);

    // Entries whose object is gone or no longer live are dropped as the lists are walked; a
    // component that becomes live again is added again.
    std::vector<Ref<Animator>> m_animators;
    std::vector<Ref<ParticleSystem>> m_particles;
};

} // namespace detail
} // namespace engine
