#pragma once
// Delayer: run an action a little later, on the game clock, without a routine of one's own.
//
// A delay ends in the first frame whose game time is at or past its end; it is tested once per
// frame in the routine phase and belongs to no level, so it runs even after the component that
// started it is gone. Cancelling marks the number; the delay still waits until its end and then
// does nothing. Numbers are drawn at random and never collide with a pending or a cancelled
// delay, so a cancel always stops the delay it was given. Main thread only.

#include "engine/core/InlineFunction.hpp"

#include <vector>

namespace Kestrun::Utility {

class Delayer {
public:
    // Starts a delay and returns its number. A duration of 0 or less runs the action inside
    // this call. `action` may be empty; one capturing up to a few handles is kept without
    // allocating.
    static int Delay(float duration, engine::InlineFunction<void()> action);
    static void CancelDelay(int delayId);

    // Numbers cancelled whose delay has not ended yet (or that belong to no delay).
    inline static std::vector<int> cancelledDelays;
    // Numbers of the delays still waiting.
    static const std::vector<int>& PendingDelays();
};

} // namespace Kestrun::Utility
