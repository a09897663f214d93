#pragma once
// RockBreaker: marks an object of a grinder level as a rock breaker for the level's author; it
// has no behaviour of its own.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

class RockBreaker : public engine::MonoBehaviour {
public:
    static void Reflect(engine::ClassBuilder<RockBreaker>&) {}
};
