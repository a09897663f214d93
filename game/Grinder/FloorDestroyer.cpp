/*
 * Sorts what enters the volume by tag and ignores anything that is neither "Rock" nor "Unit".
 * Splash then decides between showing an effect and taking the object out of play. A rock's part
 * ends there, while a unit goes through Respawn, which moves it while it is off and leaves a
 * delayed callback to switch it on.
 */
#include "game/Grinder/FloorDestroyer.hpp"

#include "engine/anim/ParticleSystem.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Characters/SpawnController.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"
#include "game/Utility/Delayer.hpp"

BY_COMPONENT(FloorDestroyer)

namespace {
constexpr float kRespawnDelay = 0.5f; // seconds a fallen character stays away
} // namespace

void FloorDestroyer::OnTriggerEnter(engine::Collider& other) {
    const bool rock = other.CompareTag("Rock");
    const bool unit = other.CompareTag("Unit");
    if (!rock && !unit) return;
    // Returns for both tags, so a splash volume switches nothing off; without a hub or pool there
    // is just no effect.
    if (Splash) {
        auto* hub = Kestrun::Managers::MainManager::Find();
        if (auto* pool = hub ? hub->PoolingManager() : nullptr)
            pool->GetGameObjectById(PoolID::WaterSplash, other.transform()->position(),
                                    engine::Quaternion(1, 0, 0, 0));
        return;
    }
    if (rock) {
        other.gameObject()->SetActive(false);
        return;
    }
    Respawn(other.gameObject());
}

void FloorDestroyer::Respawn(engine::GameObject* character) {
    auto* spawn = character->GetComponent<SpawnController>();
    // Tested before anything changes, so a character with nowhere to return to stays active.
    if (!spawn || !spawn->SpawnPos) {
        AuthoringError(*this, "FloorDestroyer",
                       "the character \"" + character->name() +
                           "\" has no SpawnController with a SpawnPos; it is not brought back");
        return;
    }
    // Clears the speed of the fall, so that it is not carried over to the spawn place.
    if (auto* body = character->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3(0));
        body->SetAngularVelocity(engine::Vector3(0));
    }
    character->SetActive(false);
    character->transform()->SetPositionAndRotation(spawn->SpawnPos->position(),
                                                   spawn->SpawnPos->rotation());
    // The character may be destroyed during the delay, so the callback keeps a Ref and tests it
    // instead of holding the raw pointer.
    engine::Ref<engine::GameObject> back(character);
    Kestrun::Utility::Delayer::Delay(kRespawnDelay, [back] {
        engine::GameObject* go = back.get();
        if (!go) return; // its level has gone meanwhile
        go->SetActive(true);
        if (auto* player = go->GetComponent<PlayerController>())
            if (player->Upgrade) player->Upgrade->Play();
    });
}
