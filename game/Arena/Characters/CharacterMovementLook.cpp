// CharacterMovement's materials: the renderers it dresses and the swap on entering or leaving
// a base.

#include "engine/graphics/SkinnedMeshRenderer.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/SPManager.hpp"

void CharacterMovement::ReflectLook(engine::ClassBuilder<CharacterMovement>& c) {
    c.Field("SkinnedMeshRenderers", &CharacterMovement::SkinnedMeshRenderers);
}

void CharacterMovement::SwapMaterials(size_t index) {
    SPManager* sp = SPManager::Instance();
    if (!sp || sp->MonoMaterials.size() <= index) return;
    for (auto& r : SkinnedMeshRenderers)
        if (r) r->SetSharedMaterial(sp->MonoMaterials[index]);
}

void CharacterMovement::ChangeToMono() { SwapMaterials(0); }
void CharacterMovement::ChangeToAtlas() { SwapMaterials(1); }

