#pragma once
// FloatVariable: a remotely tunable float. It keeps the value of its data file (see
// ScriptableVariable).

#include "game/Managers/Variables/ScriptableVariable.hpp"

class FloatVariable : public ScriptableVariable {
public:
    float value = 0.f;

    void GetFromRemote() override {}

    static void Reflect(engine::ClassBuilder<FloatVariable>& c) {
        c.Base<ScriptableVariable>().Field("value", &FloatVariable::value);
    }
};
