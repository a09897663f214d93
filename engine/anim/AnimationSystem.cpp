#include "engine/anim/AnimationSystem.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"

namespace engine::detail {

// Walks a list by index (an update may make further components live, which appends), dropping
// entries that are gone or no longer live.
template <class T, class F>
void AnimationSystem::Walk(std::vector<Ref<T>>& list, F&& step) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        T* c = list[r].get();
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            c->m_inSystem = false;
            continue;
        }
        step(*c);
        list[w++] = list[r];
    }
    list.resize(w);
}

void AnimationSystem::Add(Animator* a) { m_animators.emplace_back(a); }
void AnimationSystem::Add(ParticleSystem* p) { m_particles.emplace_back(p); }

void AnimationSystem::Tweens(float dt) {
    Walk(m_animators, [dt](Animator& a) {
        a.Advance(dt);
        a.ApplyTransformScale();
    });
    Walk(m_particles, [dt](ParticleSystem& p) { p.Simulate(dt); });
}

} // namespace engine::detail
