/*
 * Draws random numbers from one generator shared by the whole class, so a seed fixes the sequence
 * for its callers together. The float range scales value(), and the unit sphere and circle draw on
 * that range.
 */
#include "engine/core/Random.hpp"

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 gen{0x5eed5eedULL};
    return gen;
}

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so max - 1 keeps max out: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Inclusive of max: draw on [0,1] with the closed upper end.
    return min + (max - min) * value();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 gives both 0 and 1 exactly.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

} // namespace engine
