// The static facade game code calls. It turns typed calls into store entries; a getter whose
// key holds another kind answers with the caller's default, as the game expects.

#include "engine/prefs/PlayerPrefs.hpp"

namespace engine {
namespace {

// A function-local static, so the pointer exists before its first use, even from another file's
// static initialiser.
std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// On a kind mismatch `out` is already filled, so callers may read it only when this returns true.
bool Lookup(const std::string& key, PrefsStore::Kind kind, PrefsStore::Entry& out) {
    return PlayerPrefs::Store().Get(key, out) && out.kind == kind;
}

} // namespace

void PlayerPrefs::SetStore(std::unique_ptr<PrefsStore> store) {
    // The previous store is destroyed here, so references obtained from Store() earlier must not
    // be used afterwards.
    Installed() = std::move(store);
}

PrefsStore& PlayerPrefs::Store() {
    auto& store = Installed();
    if (!store) {
        store = MakeMemoryPrefs();
    }
    return *store;
}

void PlayerPrefs::Close() {
    // Entries of a memory store are gone after this; the next Store() call starts an empty one.
    Installed().reset();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    PrefsStore::Entry e;
    // After SetString("Level", "3"), GetInt("Level", 1) gives 1: text is not converted.
    return Lookup(key, PrefsStore::Kind::Int, e) ? static_cast<int>(e.i) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsStore::Entry e{key, PrefsStore::Kind::Int, 0, 0, {}};
    e.i = value;
    Store().Set(e);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    PrefsStore::Entry e;
    return Lookup(key, PrefsStore::Kind::Float, e) ? static_cast<float>(e.f) : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    PrefsStore::Entry e{key, PrefsStore::Kind::Float, 0, 0, {}};
    // Widening float to double is exact, so GetFloat's cast back gives the same float, provided
    // the store keeps the double.
    e.f = value;
    Store().Set(e);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    PrefsStore::Entry e;
    return Lookup(key, PrefsStore::Kind::String, e) ? std::move(e.s) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PrefsStore::Entry e{key, PrefsStore::Kind::String, 0, 0, {}};
    e.s = value;
    Store().Set(e);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    // The kind is not checked, so this can be true for a key whose typed getter still answers with
    // the default.
    PrefsStore::Entry e;
    return Store().Get(key, e);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

} // namespace engine
