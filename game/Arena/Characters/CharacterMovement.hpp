#pragma once
// CharacterMovement: moves the player's character from the on-screen joystick.
//
// Every physics step it turns the stick's two axes into a ground velocity (stick up moves the
// character towards world -z, stick right towards world -x) and turns the character towards
// where it goes; with the stick at rest it stops the character and, 5 s later, lets it idle.
// It picks the camera (0/1 at rest/moving inside a base, 2/3 outside), swaps the character's
// materials when it enters or leaves a base, and watches the floor every 0.2 s: once no floor
// is found below, the character drops under gravity and ignores the stick until the
// component is enabled again.

#include "engine/core/Registry.hpp"
#include "engine/ui/Joystick.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Utility/Singleton.hpp"

#include <vector>

class PlayerController;
class FloorDetector;
namespace engine {
class Rigidbody;
class SkinnedMeshRenderer;
} // namespace engine

class CharacterMovement : public RunnerBase::Utilities::Singleton<CharacterMovement> {
public:
    float speed = 5.f;             // replaced by the match's speed at start; ground speed is speed / 5
    float turnSmoothSpeed = 0.2f;  // fraction of the turn per second of physics time
    engine::Ref<engine::Joystick> dynamicJoystick; // empty: the character ignores input
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> SkinnedMeshRenderers;
    engine::Ref<FloorDetector> _floorDetector;
    ColorType _colorType = ColorType::Orange;

    // The level has started: the stick moves the character.
    bool canMove() const { return CanMove; }
    // No floor was found below: the character drops and ignores the stick until re-enabled.
    bool falling() const { return fall; }
    // Inside a base (its cameras and materials).
    bool inBase() const { return cam; }
    // Seconds of rest left before the character idles.
    float idleCountdown() const { return cd; }

    // Bus callbacks (registered for removal at the level's end).
    void PlayerStart(Kestrun::Managers::Events::EventArgs* args);
    void SpeedUp(Kestrun::Managers::Events::EventArgs* args);

    // The stick that moves the character from now on; null: it ignores input.
    void UseJoystick(engine::Joystick* stick) { dynamicJoystick = stick; }

    // Put MonoMaterials[0] (inside a base) or [1] (outside) on every listed renderer.
    void ChangeToMono();
    void ChangeToAtlas();

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<CharacterMovement>& c);

private:
    void DetectFloor();
    void SetTear(bool on);
    void SwapMaterials(size_t index);

    bool cam = false;     // inside a base
    bool CanMove = false; // set when the level starts
    float cd = 0.f;       // idle countdown, seconds
    bool fall = false;    // no floor below: dropping under gravity
};
