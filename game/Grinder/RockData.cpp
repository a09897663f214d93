/*
 * Fades a rock out through one material value and then switches it off. DestroyItem runs the
 * tween, ChangeColor writes each step, and m_dissolving tells OnDisable whether a tween is left to
 * stop.
 */
#include "game/Grinder/RockData.hpp"

#include "engine/graphics/Material.hpp"
#include "engine/graphics/Renderer.hpp"
#include "engine/tween/Tweens.hpp"

BY_COMPONENT(RockData)

namespace {
constexpr float kDissolveTime = 1.2f; // seconds from whole to gone
} // namespace

void RockData::Reflect(engine::ClassBuilder<RockData>& c) {
    c.Field("rockData", &RockData::rockData).Required()
        .Field("meshRenderer", &RockData::meshRenderer);
}

engine::Material* RockData::Mat() {
    if (!m_mat) {
        engine::Renderer* r = meshRenderer ? meshRenderer.get() : GetComponent<engine::Renderer>();
        if (r) m_mat = r->material();
    }
    return m_mat;
}

void RockData::ChangeColor(float a) {
    m_dissolve = a;
    if (engine::Material* m = Mat()) m->SetFloat("_Dissolve", a);
}

void RockData::DestroyItem() {
    // Ends an earlier dissolve first, or two tweens would write the same value in turn.
    m_tween.Kill();
    m_dissolving = true;
    m_tween = engine::Tweens::Float(0.f, 1.f, kDissolveTime, [this](float a) { ChangeColor(a); })
                  .SetTarget(this)
                  .OnComplete([this] {
                      // Cleared before the switch-off, so that OnDisable returns early instead of
                      // killing the tween from inside its own completion.
                      m_dissolving = false;
                      gameObject()->SetActive(false);
                  });
}

void RockData::OnEnable() { ChangeColor(0.f); }

void RockData::OnDisable() {
    if (!m_dissolving) return;
    m_dissolving = false;
    m_tween.Kill();
}
