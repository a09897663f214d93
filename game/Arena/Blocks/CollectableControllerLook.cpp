// CollectableController's material: its own instance of the block's material and the blend
// toward a team colour through "_ColorChange" and "_SecondColor".

#include "engine/graphics/MeshRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"

engine::Material* CollectableController::Mat() {
    if (!mat)
        if (auto* r = GetComponent<engine::Renderer>())
            mat = r->material();
    return mat;
}

void CollectableController::ChangeColor(ColorType type) {
    engine::Material* m = Mat();
    if (!m)
        return;
    switch (type) {
    case ColorType::Orange:
        m->SetColor("_SecondColor", orange);
        break;
    case ColorType::Purple:
        m->SetColor("_SecondColor", purple);
        break;
    case ColorType::Green:
        m->SetColor("_SecondColor", green);
        break;
    case ColorType::Blue:
        m->SetColor("_SecondColor", blue);
        break;
    }
    const float a = m->GetFloat("_ColorChange");
    if (a >= 1.f)
        return; // already fully blended: the new colour shows at once
    m_colorTween.Kill();
    m_colorTween = engine::Tweens::To([m] { return m->GetFloat("_ColorChange"); },
                                      [this](float v) { UpdateColor(v); }, 1.f, 0.7f)
                       .SetTarget(this);
}

void CollectableController::UpdateColor(float a) {
    if (engine::Material* m = Mat())
        m->SetFloat("_ColorChange", a);
}
