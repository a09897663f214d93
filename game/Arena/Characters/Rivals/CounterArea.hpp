#pragma once
// CounterArea: a rival's gathering area, a trigger volume that rides along with its rival.
//
// Every physics step it pulls each block ("Rock") inside it towards `pullpos` with a force of
// 20, and it keeps the set of blocks inside: a block joins on entering and leaves on exiting,
// on being switched off, or when found beyond the area's reach (moved away without an exit, as
// a pooled block taken out again elsewhere). In the frame's late work it sends its rival home
// (AiMovement::GOTOBASE) once it holds more than 9 blocks, or more than 15 while `leavedCD` is
// still running after the rival left home; it sends once, until the rival resets it on
// arriving home.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"
#include "game/Data/ColorType.hpp"

#include <vector>

class AiMovement;

class CounterArea : public engine::MonoBehaviour {
public:
    // Seconds since the rival left home still to run with the higher threshold. Counts down
    // every frame, below zero too.
    float leavedCD = 0.f;
    ColorType _colorType = ColorType::Purple; // no behaviour depends on it
    engine::Ref<AiMovement> _movement;
    engine::Ref<engine::Transform> pullpos;

    // Resets the area, as its rival does on arriving home: not sent, 7 s of higher threshold.
    // The blocks still inside stay counted. Bindable from scene data.
    void AreaLeaved();

    // Blocks inside now (never below 0).
    int count() const;
    // Where the blocks inside are pulled: `pullpos`, or the point on the way to it that lies
    // within 0.8 of the area's radius from its centre (a block pulled there stays inside).
    engine::Vector3 PullPoint() const;
    // The block is inside the area.
    bool Holds(const engine::GameObject& block) const;
    // True once the rival has been sent home since the last reset.
    bool sentHome() const { return sended; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<CounterArea>& c);

private:
    float Radius() const; // in world units
    // Drops the blocks that left without an exit (switched off, destroyed, moved away).
    void Prune() const;

    // The blocks inside, each once (a block has one collider). Pruned on every read.
    mutable std::vector<engine::Ref<engine::GameObject>> m_inside;
    bool sended = false; // the rival has been sent home since the last reset
};
