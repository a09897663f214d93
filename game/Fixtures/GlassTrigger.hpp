#pragma once
// GlassTrigger: a glass pane. A front pane (`sideglass` clear) gathers its fragments when it
// is created (every object below it, any depth, active or not, in hierarchy order); the first
// block ("Rock") or "Picker" that enters its trigger volume activates the fragments, sets them
// free at the scene root where they are, and the pane is destroyed at the end of the frame. A
// side pane (`sideglass` set) is kinematic until a block or "Picker" first collides with it;
// then physics takes it. A trigger brush leaves a side pane alone.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <vector>

class GlassTrigger : public engine::MonoBehaviour {
public:
    // The fragments; filled at creation for a front pane.
    std::vector<engine::Ref<engine::GameObject>> Fractures;
    // A side pane: released to physics on a collision, not shattered.
    bool sideglass = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

    static void Reflect(engine::ClassBuilder<GlassTrigger>& c) {
        c.Field("Fractures", &GlassTrigger::Fractures).Field("sideglass", &GlassTrigger::sideglass);
    }

private:
    static bool Breaks(const engine::GameObject& other);
};
