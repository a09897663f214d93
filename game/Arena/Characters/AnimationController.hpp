#pragma once
// AnimationController: marks a character's animated body in scene data. It has no behaviour.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

class AnimationController : public engine::MonoBehaviour {
public:
    static void Reflect(engine::ClassBuilder<AnimationController>&) {}
};
