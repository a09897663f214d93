#pragma once
// MoveMoney: a little flying money, the effect of a purchase at an upgrade station. Move(wait)
// grows it to twice its size over wait + 0.2 s, flies it to MovePos1 in 0.5 s, then towards
// MovePos2 over wait + 0.2 s, and destroys it wait x 0.5 + 0.2 s into that second leg (for
// wait 1: 1.2 s after the start, before it arrives). With keepAfterFlight (a station's kept
// copy) it is switched off at that moment instead, its tweens ended, ready to fly again.

#include "engine/core/Math.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

class MoveMoney : public engine::MonoBehaviour {
public:
    engine::Vector3 MovePos1{0};
    engine::Vector3 MovePos2{0};
    bool keepAfterFlight = false;

    void Move(float wait);
    float waitamount() const { return m_waitamount; }

    static void Reflect(engine::ClassBuilder<MoveMoney>& c) {
        c.Field("MovePos1", &MoveMoney::MovePos1)
            .Field("MovePos2", &MoveMoney::MovePos2)
            .Field("keepAfterFlight", &MoveMoney::keepAfterFlight);
    }

private:
    void SecondStage();

    float m_waitamount = 0.f; // the last wait passed to Move
};
