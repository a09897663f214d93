#pragma once
// ScriptableVariable: a remotely tunable value, named by its key in the remote configuration.
// GetFromRemote refreshes the value; this game has no remote configuration, so every kind
// keeps the value set in its data file.
//
// `name` is the remote key, not the asset's own name (ScriptableObject::name, the file stem),
// which it hides on purpose: data files write the key as "name".

#include "engine/core/Registry.hpp"

#include <string>

class ScriptableVariable : public engine::ScriptableObject {
public:
    std::string name;

    virtual void GetFromRemote() {}

    static void Reflect(engine::ClassBuilder<ScriptableVariable>& c) {
        c.Field("name", &ScriptableVariable::name);
    }
};
