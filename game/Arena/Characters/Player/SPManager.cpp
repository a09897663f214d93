/*
 * Switches the player's control on and off through the event bus. LevelStart raises StartInput,
 * whose callback shows the joystick and connects it to the registered movement; StopInput reverses
 * both. The movement has to register before StartInput arrives, or the stick appears without
 * steering anything.
 */
#include "game/Arena/Characters/Player/SPManager.hpp"

#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Hub/MainManager.hpp"

using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;

void SPManager::Reflect(engine::ClassBuilder<SPManager>& c) {
    c.Field("characterMovement", &SPManager::characterMovement)
        .Field("PlayerController", &SPManager::PlayerController)
        .Field("dynamicJoystick", &SPManager::dynamicJoystick)
        .Field("MonoMaterials", &SPManager::MonoMaterials);
}

void SPManager::UseMovement(::CharacterMovement* movement) { characterMovement = movement; }

void SPManager::Start() {
    // Without a bus nothing is registered, and the joystick stays as the scene left it.
    auto* bus = MainManager::FindBus();
    if (!bus) return;
    bus->Register(EventTypes::LevelStart, Callback(this, &SPManager::StartSequance), true);
    bus->Register(EventTypes::StartInput, Callback(this, &SPManager::StartInput), true);
    bus->Register(EventTypes::StopInput, Callback(this, &SPManager::StopInput), true);
}

// Goes through the bus instead of calling the method below, so other listeners such as
// PlayerController hear it too.
void SPManager::StartSequance(EventArgs*) { Kestrun::Managers::Events::EventRunner::StartInput(); }

void SPManager::StartInput(EventArgs*) {
    if (dynamicJoystick) dynamicJoystick->gameObject()->SetActive(true);
    if (characterMovement) characterMovement->UseJoystick(dynamicJoystick.get());
}

void SPManager::StopInput(EventArgs*) {
    // Disconnected before it is hidden, so the movement never reads a hidden stick.
    if (characterMovement) characterMovement->UseJoystick(nullptr);
    if (dynamicJoystick) dynamicJoystick->gameObject()->SetActive(false);
}

BY_COMPONENT(SPManager)
