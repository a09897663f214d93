#pragma once
// One int preference of the PlayerPrefsManager catalogue: its key, its default and the cached
// value. The setter writes through to the store; the getter reads the cache only.

#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/core/Registry.hpp"

#include <string>

class PrefIntData {
public:
    std::string PrefName; // the key in the store, and the name of the identifier that finds it
    int DefaultValue = 0;

    void SetInt(int _val) { val(_val); }
    int GetIntValue() const { return _val; }

    static void Reflect(engine::ClassBuilder<PrefIntData>& c) {
        c.Field("PrefName", &PrefIntData::PrefName)
            .Field("DefaultValue", &PrefIntData::DefaultValue);
    }

private:
    void val(int v) {
        _val = v;
        engine::PlayerPrefs::SetInt(PrefName, _val);
    }
    int _val = 0;
};
