#pragma once
// One float preference of the PlayerPrefsManager catalogue: its key, its default and the cached
// value. The setter writes through to the store; the getter reads the cache only.

#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/core/Registry.hpp"

#include <string>

class PrefFloatData {
public:
    std::string PrefName; // the key in the store, and the name of the identifier that finds it
    float DefaultValue = 0.f;

    void SetFloat(float _val) { val(_val); }
    float GetFloatValue() const { return _val; }

    static void Reflect(engine::ClassBuilder<PrefFloatData>& c) {
        c.Field("PrefName", &PrefFloatData::PrefName)
            .Field("DefaultValue", &PrefFloatData::DefaultValue);
    }

private:
    void val(float v) {
        _val = v;
        engine::PlayerPrefs::SetFloat(PrefName, _val);
    }
    float _val = 0.f;
};
