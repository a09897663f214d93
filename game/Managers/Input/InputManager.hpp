#pragma once
// InputManager: the framework's pointer service. It turns the primary pointer (a touch or the
// left mouse button) into HoldStart and HoldFinish notices and, on every frame of a hold, the
// drag since the previous frame on the bus's stationary chain. The drag does not depend on the
// screen's resolution: `sensitivity` is set as drag units per screen width and becomes units
// per pixel when the component is created (on a 1080-pixel screen, sensitivity 2 turns a
// 54-pixel drag into 0.1).
//
// The frame a hold starts raises HoldStart then a drag of (0, 0); the frame it ends raises
// HoldFinish and no drag; a tap that goes down and up within one frame raises all three, in
// that order. Listeners get the same AxisArgs object every frame and read it
// during the call. Main thread only; notices go out inside this component's Update.

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Events/Vector3Args.hpp"

namespace Kestrun::Managers {

class InputManager : public engine::MonoBehaviour {
public:
    float sensitivity = 1.f; // editor: units per screen width; after Awake: units per pixel

    bool PointerActive() const { return pointerActive; }
    const Events::Vector3Args& AxisArgs() const { return axisArgs; }
    // Ends the hold without a HoldFinish notice; the drag notices stop at once.
    void DeactivateInput();

    void Awake() override;
    void Update() override;

    static void Reflect(engine::ClassBuilder<InputManager>& c) {
        c.Field("sensitivity", &InputManager::sensitivity);
    }

private:
    engine::Vector3 lastMousePosition{0.f, 0.f, 0.f};
    bool pointerActive = false;
    Events::Vector3Args axisArgs;
};

} // namespace Kestrun::Managers
