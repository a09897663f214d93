#pragma once
// One string preference of the PlayerPrefsManager catalogue: its key, its default and the cached
// value. The setter writes through to the store; the getter reads the cache only.

#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/core/Registry.hpp"

#include <string>
#include <utility>

class PrefStringData {
public:
    std::string PrefName; // the key in the store, and the name of the identifier that finds it
    std::string DefaultValue;

    void SetString(std::string _val) { val(std::move(_val)); }
    std::string GetStringValue() const { return _val; }

    static void Reflect(engine::ClassBuilder<PrefStringData>& c) {
        c.Field("PrefName", &PrefStringData::PrefName)
            .Field("DefaultValue", &PrefStringData::DefaultValue);
    }

private:
    void val(std::string v) {
        _val = std::move(v);
        engine::PlayerPrefs::SetString(PrefName, _val);
    }
    std::string _val;
};
