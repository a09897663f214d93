#pragma once
// SPManager: the player's start sequence. When the level starts it raises StartInput; on
// StartInput it shows the joystick and hands it to the player's movement, on StopInput it
// takes it away and hides it. It also holds the two materials the character wears inside
// (0) and outside (1) a base.

#include "engine/graphics/Material.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Joystick.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Utility/Singleton.hpp"

#include <memory>
#include <vector>

class CharacterMovement;
class PlayerController;

class SPManager : public RunnerBase::Utilities::Singleton<SPManager> {
public:
    engine::Ref<::CharacterMovement> characterMovement; // where the joystick goes (UseMovement)
    engine::Ref<::PlayerController> PlayerController;   // kept for authoring; nothing reads it
    engine::Ref<engine::Joystick> dynamicJoystick;
    std::vector<std::shared_ptr<engine::Material>> MonoMaterials;

    // The player's movement the joystick is handed to; the movement registers itself at its
    // start.
    void UseMovement(::CharacterMovement* movement);

    void Start() override;

    // Bus callbacks (registered for removal at the level's end).
    void StartSequance(Kestrun::Managers::Events::EventArgs* args);
    void StartInput(Kestrun::Managers::Events::EventArgs* args);
    void StopInput(Kestrun::Managers::Events::EventArgs* args);

    static void Reflect(engine::ClassBuilder<SPManager>& c);
};
