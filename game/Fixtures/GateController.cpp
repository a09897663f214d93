#include "game/Fixtures/GateController.hpp"

#include "engine/physics/Collider.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"

BY_COMPONENT(GateController)

void GateController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Rock"))
        return;
    // A "Rock" without a CollectableController is a level fault; the block is left as it is.
    if (auto* block = other.GetComponent<CollectableController>())
        block->ChangeColor(gateColor);
}
