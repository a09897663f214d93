#pragma once
// GateController: a colour gate (on a trigger volume). Every block ("Rock") that enters is
// blended over to the gate's team colour; a block already fully blended by an earlier gate
// takes the new colour at once. Other tags pass untouched.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Data/ColorType.hpp"

class GateController : public engine::MonoBehaviour {
public:
    // The colour the gate gives.
    ColorType gateColor = ColorType::Orange;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<GateController>& c) {
        c.Field("gateColor", &GateController::gateColor);
    }
};
