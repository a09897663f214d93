/*
 * Loads the preference records from the engine's store and gives access to them by identifier.
 * Initialize gives each record its stored value, or its default when the store has no such key, so
 * it has to run before the getters can return saved values. Later access goes through Find; when
 * no record matches, the error is logged, a write is dropped and a read returns an empty string or
 * zero.
 */
#include "game/Managers/Prefs/PlayerPrefsManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

namespace Kestrun::Managers {

namespace {
// The first record whose PrefName is the identifier's name; later namesakes are never reached.
template <class Record, class Id>
Record* Find(const std::vector<Record>& list, Id id, const PlayerPrefsManager& catalogue) {
    const char* name = engine::EnumName(id);
    // Setters and const getters share this search, so the list comes in as const. The cast gives
    // write access back to the setters, whose lists are not const; the getters keep the result as
    // a pointer to const.
    for (const Record& r : list)
        if (r.PrefName == name)
            return const_cast<Record*>(&r);
    engine::Debug::LogError("PlayerPrefsManager " + catalogue.assetPath +
                            ": no record for the preference \"" + name + "\" (value " +
                            std::to_string(static_cast<int>(id)) + ")");
    return nullptr;
}
} // namespace

PlayerPrefsManager::~PlayerPrefsManager() {
    // Only the shared instance clears the pointer; the end of another catalogue must not unset it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void PlayerPrefsManager::Initialize() {
    // The first catalogue initialized stays the shared one until it is destroyed; later ones still
    // load their own records.
    if (!s_Instance)
        s_Instance = this;
    for (PrefStringData& p : StringPrefs)
        p.SetString(engine::PlayerPrefs::HasKey(p.PrefName)
                        ? engine::PlayerPrefs::GetString(p.PrefName)
                        : p.DefaultValue);
    for (PrefFloatData& p : FloatPrefs)
        p.SetFloat(engine::PlayerPrefs::HasKey(p.PrefName)
                       ? engine::PlayerPrefs::GetFloat(p.PrefName)
                       : p.DefaultValue);
    for (PrefIntData& p : IntPrefs)
        p.SetInt(engine::PlayerPrefs::HasKey(p.PrefName) ? engine::PlayerPrefs::GetInt(p.PrefName)
                                                         : p.DefaultValue);
}

void PlayerPrefsManager::SetString(PrefStringID prefID, const std::string& val) {
    if (auto* r = Find(StringPrefs, prefID, *this))
        r->SetString(val);
}
void PlayerPrefsManager::SetFloat(PrefFloatID prefID, float val) {
    if (auto* r = Find(FloatPrefs, prefID, *this))
        r->SetFloat(val);
}
void PlayerPrefsManager::SetInt(PrefIntID prefID, int val) {
    if (auto* r = Find(IntPrefs, prefID, *this))
        r->SetInt(val);
}
std::string PlayerPrefsManager::GetString(PrefStringID prefID) const {
    const auto* r = Find(StringPrefs, prefID, *this);
    return r ? r->GetStringValue() : std::string();
}
float PlayerPrefsManager::GetFloat(PrefFloatID prefID) const {
    const auto* r = Find(FloatPrefs, prefID, *this);
    return r ? r->GetFloatValue() : 0.f;
}
int PlayerPrefsManager::GetInt(PrefIntID prefID) const {
    const auto* r = Find(IntPrefs, prefID, *this);
    return r ? r->GetIntValue() : 0;
}

} // namespace Kestrun::Managers

using Kestrun::Managers::PlayerPrefsManager;
BY_ASSET(PlayerPrefsManager)
