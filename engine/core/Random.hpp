#pragma once
// The one shared random generator of the game (seedable for repeatable runs).

#include "engine/core/Math.hpp"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Half-open: min <= r < max; returns min when max <= min.
    static int Range(int min, int max);
    // Inclusive: min <= r <= max.
    static float Range(float min, float max);
    // In [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static std::mt19937_64& Generator();
};

} // namespace engine
