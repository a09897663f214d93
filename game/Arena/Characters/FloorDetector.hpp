#pragma once
// FloorDetector: sits at a character's feet and tells whether there is floor below it. Used by
// the player's movement and by the rivals.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

class FloorDetector : public engine::MonoBehaviour {
public:
    // The layers that count as floor (bit i set: layer i). Keep the character's own layer out:
    // the ray starts inside its collider.
    int mask = 1;

    // True when a ray from 0.25 above the detector, straight down and at most 20 long, hits a
    // collider on one of the layers of `mask`.
    bool DetectFloor() const;

    static void Reflect(engine::ClassBuilder<FloorDetector>& c) { c.Field("mask", &FloorDetector::mask); }
};
