#pragma once
// RockScriptable: one kind of rock (a data asset per kind). Value is the money one rock of
// this kind pays at the grinder before the income bonus; the kind and colour name it for the
// level's author and drive nothing.

#include "engine/core/Registry.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Utility/RunnerTypes.hpp"

class RockScriptable : public engine::ScriptableObject {
public:
    int Value = 0;
    RunnerBase::Utilities::RockTypes RockTypes = RunnerBase::Utilities::RockTypes::Light;
    ColorType ColorTypes = ColorType::Orange;

    static void Reflect(engine::ClassBuilder<RockScriptable>& c) {
        c.Field("Value", &RockScriptable::Value).Min(0)
            .Field("RockTypes", &RockScriptable::RockTypes)
            .Field("ColorTypes", &RockScriptable::ColorTypes);
    }
};
