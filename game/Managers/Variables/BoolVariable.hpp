#pragma once
// BoolVariable: a remotely tunable bool. It keeps the value of its data file (see
// ScriptableVariable).

#include "game/Managers/Variables/ScriptableVariable.hpp"

class BoolVariable : public ScriptableVariable {
public:
    bool value = false;

    void GetFromRemote() override {}

    static void Reflect(engine::ClassBuilder<BoolVariable>& c) {
        c.Base<ScriptableVariable>().Field("value", &BoolVariable::value);
    }
};
