#pragma once
// The persistent key-value store, as game code sees it. Every Set is written through and
// durable when it returns. Getters return the default (0, 0.0, "") when the key is absent or
// holds another type. Main thread only.

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A store backend (SQLite file, the browser's storage in the web build, or memory for tests).
class PrefsStore {
public:
    enum class Kind { Int, Float, String };
    struct Entry {
        std::string key;
        Kind kind;
        long long i = 0;
        double f = 0;
        std::string s;
    };
    virtual ~PrefsStore() = default;
    virtual bool Get(const std::string& key, Entry& out) const = 0;
    virtual bool Set(const Entry& entry) = 0; // false when the write failed (logged)
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<Entry> All() const = 0;
};

// Opens (creating when absent) the SQLite store at `path`. A file that cannot be opened or
// read as a store is moved aside as "<path>.broken-<timestamp>" and a fresh store is used;
// the error is logged with both paths. Returns null only when no store can be made at all.
// A file written by a newer build (an unknown schema version) is set aside the same way, so
// that this build never writes into it. A file that is only busy (locked by another running
// copy of the game) is left alone and null is returned.
std::unique_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path);
// Opens the store at `path` for reading only: the same checks as OpenSqlitePrefs, and nothing
// is ever written, set aside or created (no -wal or -shm file appears beside it). Null with
// `error` ("<path>: reason") when there is no file or it is not a store this build reads.
// Every Set on it fails (logged).
std::unique_ptr<PrefsStore> OpenSqlitePrefsReadOnly(const std::string& path, std::string& error);
// A store that lives as long as the object; nothing reaches the disk.
std::unique_ptr<PrefsStore> MakeMemoryPrefs();
#ifdef __EMSCRIPTEN__
// The web build's store: the page's localStorage, every key under `prefix` ("blockyard/"),
// each value encoded as text. A value that does not decode is logged and moved aside under
// `prefix` + "broken/". Null (logged) when the browser offers no storage.
std::unique_ptr<PrefsStore> OpenBrowserPrefs(const std::string& prefix);
#endif

// The user's data folder: $XDG_DATA_HOME/blockyard, or ~/.local/share/blockyard when that
// variable is unset, empty or relative. Created when missing (a failure is logged and the
// path is returned anyway; opening the store there then reports it).
std::string DefaultDataFolder();
// The same folder, neither created nor checked.
std::string DataFolderPath();
// `folder`/prefs.sqlite3, creating `folder` when missing.
std::string PrefsPathIn(const std::string& folder);

class PlayerPrefs {
public:
    // Installs the store used by the static calls (the app opens the data folder's file;
    // tests use memory). Without one, a memory store is made on first use.
    static void SetStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();
    static void Close(); // closes the store (the next call makes a memory one)

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Does nothing: every write is already durable when it returns.
    static void Save() {}
};

} // namespace engine
