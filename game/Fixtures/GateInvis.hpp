#pragma once
// GateInvis: a see-through gate (on a trigger volume). While the player's character stands in
// it, the gate's material turns almost transparent (alpha 0.1 of "_BaseColor") so the player
// sees the character through it; when the character leaves, it is opaque again. Rivals change
// nothing. The gate's material should use the "SeeThrough" shader, which the renderer draws
// blended and sorted far to near.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/graphics/MeshRenderer.hpp"

class GateInvis : public engine::MonoBehaviour {
public:
    // The renderer whose own material instance is faded.
    engine::Ref<engine::MeshRenderer> _material;

    // Makes the renderer's own material instance now, at the level's load, rather than at the
    // first fade in play.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Logs "change color alfa" and sets the alpha of "_BaseColor" to `amount`, keeping its
    // red, green and blue.
    void ChangeINVS(float amount);

    static void Reflect(engine::ClassBuilder<GateInvis>& c) {
        c.Field("_material", &GateInvis::_material).Required();
    }

private:
    static bool IsPlayer(engine::Collider& other);
};
