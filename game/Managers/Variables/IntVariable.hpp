#pragma once
// IntVariable: a remotely tunable integer. It carries a key field of its own, `name`, which
// data files write as "name"; once loaded, the base's key takes the same text when it has none,
// so code holding a ScriptableVariable reads the same key. It keeps the value of its data file
// (see ScriptableVariable).

#include "game/Managers/Variables/ScriptableVariable.hpp"

class IntVariable : public ScriptableVariable {
public:
    std::string name;
    int value = 0;

    void GetFromRemote() override {}
    void OnLoaded() override {
        if (ScriptableVariable::name.empty())
            ScriptableVariable::name = name;
    }

    static void Reflect(engine::ClassBuilder<IntVariable>& c) {
        c.Base<ScriptableVariable>()
            .Field("name", &IntVariable::name)
            .Field("value", &IntVariable::value);
    }
};
