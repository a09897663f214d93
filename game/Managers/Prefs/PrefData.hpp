#pragma once
// One typed preference of the PlayerPrefsManager catalogue: its key, its default and the cached
// value. The setter writes through to the store; the getter reads the cache only. One template
// for the three kinds, each under its own name: PrefStringData, PrefFloatData, PrefIntData.

#include "engine/core/Registry.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <string>
#include <utility>

template <class T, class Self> class PrefData {
public:
    std::string PrefName; // the key in the store, and the name of the identifier that finds it
    T DefaultValue{};

    static void Reflect(engine::ClassBuilder<Self>& c) {
        c.Field("PrefName", &Self::PrefName).Field("DefaultValue", &Self::DefaultValue);
    }

protected:
    const T& Value() const { return _val; }
    void Set(T v) {
        _val = std::move(v);
        if constexpr (std::is_same_v<T, std::string>)
            engine::PlayerPrefs::SetString(PrefName, _val);
        else if constexpr (std::is_same_v<T, float>)
            engine::PlayerPrefs::SetFloat(PrefName, _val);
        else
            engine::PlayerPrefs::SetInt(PrefName, _val);
    }

private:
    T _val{};
};

class PrefStringData : public PrefData<std::string, PrefStringData> {
public:
    void SetString(std::string v) { Set(std::move(v)); }
    std::string GetStringValue() const { return Value(); }
};

class PrefFloatData : public PrefData<float, PrefFloatData> {
public:
    void SetFloat(float v) { Set(v); }
    float GetFloatValue() const { return Value(); }
};

class PrefIntData : public PrefData<int, PrefIntData> {
public:
    void SetInt(int v) { Set(v); }
    int GetIntValue() const { return Value(); }
};
