/*
 * Hands each tagged collider that stays in the trigger to PullArea::Pull, aimed at pullpos; with
 * pullpos unset, nothing is pulled.
 */
#include "game/Arena/Blocks/MagnetController.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Arena/Blocks/PullArea.hpp"

void MagnetController::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    engine::Log::Trace("PULLING"); // every block on every step: trace level only
    if (engine::Transform* point = pullpos.get()) PullArea::Pull(other, point->position(), force);
}

BY_COMPONENT(MagnetController)
