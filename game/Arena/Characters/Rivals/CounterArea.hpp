#pragma once
// CounterArea: a rival's gathering area, a trigger volume that rides along with its rival.
//
// Every physics step it pulls each block ("Rock") inside it towards `pullpos` with a force of
// 20, and it counts the blocks inside by their entries and exits (one per collider). In the
// frame's late work it sends its rival home (AiMovement::GOTOBASE) once it holds more than 9
// blocks, or more than 15 while `leavedCD` is still running after the rival left home; it sends
// once, until the rival resets it on arriving home.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"
#include "game/Data/ColorType.hpp"

class AiMovement;

class CounterArea : public engine::MonoBehaviour {
public:
    // Seconds since the rival left home still to run with the higher threshold. Counts down
    // every frame, below zero too.
    float leavedCD = 0.f;
    ColorType _colorType = ColorType::Purple; // no behaviour depends on it
    engine::Ref<AiMovement> _movement;
    engine::Ref<engine::Transform> pullpos;

    // Resets the area, as its rival does on arriving home: not sent, 7 s of higher threshold,
    // nothing counted. Bindable from scene data.
    void AreaLeaved();

    // Blocks inside, by entries minus exits.
    int count() const { return counter; }
    // True once the rival has been sent home since the last reset.
    bool sentHome() const { return sended; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<CounterArea>& c);

private:
    // Blocks inside, by entries minus exits. Can drift from the real number (a block switched
    // off inside leaves without an exit); the rival's reset at home brings it back to 0.
    int counter = 0;
    bool sended = false; // the rival has been sent home since the last reset
};
