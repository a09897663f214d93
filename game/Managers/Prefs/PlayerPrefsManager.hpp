#pragma once
// PlayerPrefsManager: a catalogue of typed preferences (text, float, integer), each kept in
// the store under its PrefName, with a default and a cached value. A record is found by the
// identifier's member name: the first record of the matching list whose PrefName equals it.
//
// The start-up sequence does not initialise the catalogue: a user calls Initialize once before
// the first read or write. Reading or writing an identifier that has no record logs an error;
// a read then gives the empty value (""/0) and a write changes nothing.

#include "engine/core/Registry.hpp"
#include "game/Managers/Prefs/PrefData.hpp"
#include "game/Managers/Prefs/PrefIDs.hpp"

#include <string>
#include <vector>

namespace Kestrun::Managers {

class PlayerPrefsManager : public engine::ScriptableObject {
public:
    ~PlayerPrefsManager() override;

    // The catalogue initialised first while it lives; null before that.
    static PlayerPrefsManager* Instance() { return s_Instance; }

    std::vector<PrefStringData> StringPrefs;
    std::vector<PrefFloatData> FloatPrefs;
    std::vector<PrefIntData> IntPrefs;

    // Claims Instance when no live catalogue holds it, then loads every record from the store
    // (its default where the key is absent, which is written back at once).
    void Initialize();

    void SetString(PrefStringID prefID, const std::string& val);
    void SetFloat(PrefFloatID prefID, float val);
    void SetInt(PrefIntID prefID, int val);
    std::string GetString(PrefStringID prefID) const;
    float GetFloat(PrefFloatID prefID) const;
    int GetInt(PrefIntID prefID) const;

    static void Reflect(engine::ClassBuilder<PlayerPrefsManager>& c) {
        c.Field("StringPrefs", &PlayerPrefsManager::StringPrefs)
            .Field("FloatPrefs", &PlayerPrefsManager::FloatPrefs)
            .Field("IntPrefs", &PlayerPrefsManager::IntPrefs);
    }

private:
    inline static PlayerPrefsManager* s_Instance = nullptr;
};

} // namespace Kestrun::Managers
