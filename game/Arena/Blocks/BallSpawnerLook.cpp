// BallSpawner's placing aid: the reference object's mesh is shown only while authoring.

#include "engine/graphics/MeshRenderer.hpp"
#include "game/Arena/Blocks/BallSpawner.hpp"

void BallSpawner::HideMarker() {
    if (auto* r = refobj ? refobj->GetComponent<engine::MeshRenderer>() : nullptr)
        r->SetEnabled(false);
}
