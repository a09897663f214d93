#pragma once
// RockData: a rock's kind and its dissolve. DestroyItem drives the material float "_Dissolve"
// from 0 (whole) to 1 over 1.2 s and then switches the rock off; a rock that is enabled again
// (a pool, a restart) is whole, and one switched off mid-dissolve stops dissolving.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "game/Grinder/RockScriptable.hpp"

#include <memory>

namespace engine {
class Renderer;
class Material;
} // namespace engine

class RockData : public engine::MonoBehaviour {
public:
    std::shared_ptr<RockScriptable> rockData;
    engine::Ref<engine::Renderer> meshRenderer; // carries "_Dissolve"; the rock's own if unset

    // Starts the dissolve; the rock switches itself off when it ends. A second call while a
    // dissolve runs starts it again from whole.
    void DestroyItem();
    // Sets "_Dissolve" on the renderer's own material instance.
    void ChangeColor(float a);
    // The dissolve value last set (0 whole, 1 gone).
    float dissolve() const { return m_dissolve; }
    bool dissolving() const { return m_dissolving; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::ClassBuilder<RockData>& c);

private:
    engine::Material* Mat();

    engine::Material* m_mat = nullptr; // the renderer's own instance, made on first use
    engine::Tween m_tween;             // the running dissolve
    float m_dissolve = 0.f;
    bool m_dissolving = false;
};
