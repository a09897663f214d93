// The store on disk: one SQLite file, one row per key.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every Set is its own
// transaction. When a Set returns, its commit has been written to the WAL file; the pages sit
// in the kernel's cache, so a crash of the game's process (even SIGKILL) cannot lose it. A
// power cut or an operating-system crash may lose the last few commits (the file stays
// consistent); that is the promise we make, and it spares an fsync on every set.

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/prefs/detail/BrokenFile.hpp"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>

namespace engine {
namespace {

// Stored in PRAGMA user_version. A file with a higher number was written by a newer build.
constexpr int kSchemaVersion = 1;
// How long opening or writing waits for another copy of the game holding the file.
constexpr int kBusyTimeoutMs = 1000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a kept statement when a call is done with it, whichever way it leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : m_s(s) {}
    ~StatementUse() {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_s;
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // Static binding: the text outlives the step, and the statement is reset right after.
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// Why opening failed: the file is not a store we can use (set it aside), or the store is
// merely out of reach right now (busy, read-only, no such folder: leave everything alone).
enum class Failure { None, Broken, Unavailable };

struct OpenError {
    Failure failure = Failure::None;
    std::string reason;
};

Failure Classify(int rc, bool fileExisted) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return Failure::Broken;
    case SQLITE_CANTOPEN:
        return fileExisted ? Failure::Broken : Failure::Unavailable;
    default:
        return Failure::Unavailable;
    }
}

class SqlitePrefs final : public PrefsStore {
public:
    // Opens and checks the store at `path`, creating the schema in a new or empty file.
    // Nothing is written to an existing file before it has passed every check.
    static std::unique_ptr<SqlitePrefs> Open(const std::string& path, OpenError& error);
    // Opens the store at `path` for reading: the same checks, and nothing written or created.
    static std::unique_ptr<SqlitePrefs> OpenReadOnly(const std::string& path, OpenError& error);

    bool Get(const std::string& key, Entry& out) const override;
    bool Set(const Entry& entry) override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<Entry> All() const override;

private:
    SqlitePrefs(std::string path, Db db) : m_path(std::move(path)), m_db(std::move(db)) {}

    bool Check(OpenError& error, bool fileExisted, bool readOnly = false);
    bool Prepare(OpenError& error, bool fileExisted);
    // Runs statements whose rows are of no interest; returns the SQLite result code.
    int Exec(const char* sql);
    bool ReadEntry(sqlite3_stmt* s, int firstColumn, Entry& out) const;
    void LogFailure(const std::string& what) const;

    std::string m_path;
    Db m_db;
    Statement m_get, m_set, m_delete, m_deleteAll, m_all;
};

int SqlitePrefs::Exec(const char* sql) {
    return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
}

void SqlitePrefs::LogFailure(const std::string& what) const {
    Log::Error("PlayerPrefs: " + what + " in '" + m_path + "': " + sqlite3_errmsg(m_db.get()));
}

// A file that does not even start like an SQLite database is rejected before SQLite sees it:
// with a stale -wal beside it, SQLite would rebuild the -shm index, and a file we set aside
// should keep every byte it had.
bool HasSqliteHeader(const std::string& path, bool& empty) {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    empty = in.gcount() == 0;
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path, OpenError& error) {
    std::error_code ec;
    const bool fileExisted = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    bool empty = true;
    if (fileExisted && std::filesystem::is_regular_file(path, ec) &&
        !HasSqliteHeader(path, empty) && !empty) {
        error = {Failure::Broken, "file is not a database"};
        return nullptr;
    }

    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = {Classify(rc, fileExisted), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not checkpoint a WAL into it: a file
    // we set aside keeps exactly the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, std::move(db)));
    if (!store->Check(error, fileExisted) || !store->Prepare(error, fileExisted)) {
        return nullptr;
    }
    sqlite3_db_config(store->m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

// A URI naming `path` with every byte that is not plainly safe percent-encoded.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri + query;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::OpenReadOnly(const std::string& path, OpenError& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = {Failure::Unavailable, std::filesystem::exists(path, ec) ? "it is not a file" : "there is no store file"};
        return nullptr;
    }
    bool empty = true;
    if (!HasSqliteHeader(path, empty) && !empty) {
        error = {Failure::Broken, "file is not a database"};
        return nullptr;
    }
    if (empty) {
        error = {Failure::Unavailable, "the store file is empty"};
        return nullptr;
    }
    // Even a read-only connection makes -wal and -shm files beside a WAL-mode store when none
    // are there. With both present (the game is running, or was killed) they are read as
    // they are; otherwise the file is opened as immutable, which touches nothing else.
    const bool walAndShm = std::filesystem::exists(path + "-wal", ec) && std::filesystem::exists(path + "-shm", ec);
    const std::string uri = FileUri(path, walAndShm ? "?mode=ro" : "?immutable=1");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = {Classify(rc, true), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, std::move(db)));
    if (!store->Check(error, true, true) || !store->Prepare(error, true)) {
        return nullptr;
    }
    return store;
}

bool SqlitePrefs::Check(OpenError& error, bool fileExisted, bool readOnly) {
    sqlite3* db = m_db.get();
    auto fail = [&](Failure failure, std::string reason) {
        error = {failure, std::move(reason)};
        return false;
    };
    auto failSql = [&](int rc) { return fail(Classify(rc, fileExisted), sqlite3_errmsg(db)); };

    // Reads every page's structure: catches damage anywhere, not only in the first page read.
    // A store holds a handful of keys, so this costs little at start-up.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement quickCheck(raw);
    if (rc != SQLITE_OK) {
        return failSql(rc);
    }
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        return failSql(rc);
    }
    if (std::string verdict = ColumnText(raw, 0); verdict != "ok") {
        // The first problem names the damage well enough; the rest can be many lines.
        verdict = verdict.substr(0, verdict.find('\n'));
        return fail(Failure::Broken, "damaged file: " + verdict);
    }
    quickCheck.reset();

    auto singleInt = [&](const char* sql, long long& out) {
        sqlite3_stmt* s = nullptr;
        int r = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        Statement owned(s);
        if (r == SQLITE_OK) {
            r = sqlite3_step(s);
        }
        if (r != SQLITE_ROW) {
            return r;
        }
        out = sqlite3_column_int64(s, 0);
        return SQLITE_OK;
    };

    long long version = 0;
    long long tables = 0;
    if ((rc = singleInt("PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = singleInt("SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK) {
        return failSql(rc);
    }

    if (version == 0 && tables == 0 && readOnly) {
        // An empty file reads as a store with no keys; the tables are never made here.
    } else if (version == 0 && tables == 0) {
        // A new (or empty) file: make it a store. One transaction, so a crash here leaves an
        // empty file that the next start treats the same way.
        rc = Exec("BEGIN IMMEDIATE;"
                  "CREATE TABLE prefs ("
                  "  key TEXT PRIMARY KEY NOT NULL,"
                  "  kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
                  "  value"
                  ") WITHOUT ROWID;"
                  "PRAGMA user_version = 1;"
                  "COMMIT;");
        if (rc != SQLITE_OK) {
            std::string reason = sqlite3_errmsg(db);
            Exec("ROLLBACK");
            return fail(Failure::Unavailable, "could not create the store: " + reason);
        }
    } else if (version == 0) {
        return fail(Failure::Broken, "it is an SQLite file with other tables, not a prefs store");
    } else if (version > kSchemaVersion) {
        return fail(Failure::Broken, "it was written by a newer build (store version " +
                                         std::to_string(version) + ", this build knows " +
                                         std::to_string(kSchemaVersion) + ")");
    } else if (version < 0) {
        return fail(Failure::Broken, "unknown store version " + std::to_string(version));
    } else {
        std::set<std::string> columns;
        bool keyIsPrimary = false;
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &s,
                                nullptr);
        Statement info(s);
        if (rc != SQLITE_OK) {
            return failSql(rc);
        }
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::string name = ColumnText(s, 0);
            if (name == "key" && sqlite3_column_int(s, 1) == 1) {
                keyIsPrimary = true;
            }
            columns.insert(std::move(name));
        }
        if (rc != SQLITE_DONE) {
            return failSql(rc);
        }
        if (columns != std::set<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
            return fail(Failure::Broken, "its prefs table has an unexpected layout");
        }
    }

    if (readOnly) {
        return true;
    }
    // Only now that the file is known to be ours may its header change.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &s, nullptr);
    Statement journal(s);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
    }
    if (rc != SQLITE_ROW) {
        return failSql(rc);
    }
    if (std::string mode = ColumnText(s, 0); mode != "wal") {
        // Still durable against a crash with a rollback journal, only slower.
        Log::Warning("PlayerPrefs: '" + m_path + "' could not use WAL mode (journal mode is " +
                     mode + ")");
    }
    if ((rc = Exec("PRAGMA synchronous = NORMAL")) != SQLITE_OK) {
        return failSql(rc);
    }
    return true;
}

bool SqlitePrefs::Prepare(OpenError& error, bool fileExisted) {
    struct {
        Statement* target;
        const char* sql;
    } const statements[] = {
        {&m_get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        // Autocommit: each set is one transaction of its own.
        {&m_set, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
        {&m_all, "SELECT key, kind, value FROM prefs ORDER BY key"},
    };
    for (const auto& [target, sql] : statements) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        target->reset(s);
        if (rc != SQLITE_OK) {
            error = {Classify(rc, fileExisted), sqlite3_errmsg(m_db.get())};
            return false;
        }
    }
    return true;
}

bool SqlitePrefs::ReadEntry(sqlite3_stmt* s, int first, Entry& out) const {
    switch (sqlite3_column_int(s, first)) {
    case 0:
        out.kind = Kind::Int;
        out.i = sqlite3_column_int64(s, first + 1);
        return true;
    case 1:
        out.kind = Kind::Float;
        // SQLite stores a NaN as NULL; give it back as a NaN.
        out.f = sqlite3_column_type(s, first + 1) == SQLITE_NULL
                    ? std::numeric_limits<double>::quiet_NaN()
                    : sqlite3_column_double(s, first + 1);
        return true;
    case 2:
        out.kind = Kind::String;
        out.s = ColumnText(s, first + 1);
        return true;
    default:
        return false;
    }
}

bool SqlitePrefs::Get(const std::string& key, Entry& out) const {
    sqlite3_stmt* s = m_get.get();
    StatementUse use(s);
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        out = Entry{key, Kind::Int, 0, 0, {}};
        return ReadEntry(s, 0, out);
    }
    if (rc != SQLITE_DONE) {
        LogFailure("could not read '" + key + "'");
    }
    return false;
}

bool SqlitePrefs::Set(const Entry& entry) {
    sqlite3_stmt* s = m_set.get();
    StatementUse use(s);
    BindText(s, 1, entry.key);
    switch (entry.kind) {
    case Kind::Int:
        sqlite3_bind_int(s, 2, 0);
        sqlite3_bind_int64(s, 3, entry.i);
        break;
    case Kind::Float:
        sqlite3_bind_int(s, 2, 1);
        sqlite3_bind_double(s, 3, entry.f);
        break;
    case Kind::String:
        sqlite3_bind_int(s, 2, 2);
        BindText(s, 3, entry.s);
        break;
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
        LogFailure("could not save '" + entry.key + "'");
        return false;
    }
    return true;
}

void SqlitePrefs::Delete(const std::string& key) {
    sqlite3_stmt* s = m_delete.get();
    StatementUse use(s);
    BindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_DONE) {
        LogFailure("could not delete '" + key + "'");
    }
}

void SqlitePrefs::DeleteAll() {
    sqlite3_stmt* s = m_deleteAll.get();
    StatementUse use(s);
    if (sqlite3_step(s) != SQLITE_DONE) {
        LogFailure("could not delete every key");
    }
}

std::vector<PrefsStore::Entry> SqlitePrefs::All() const {
    std::vector<Entry> all;
    sqlite3_stmt* s = m_all.get();
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Entry e{ColumnText(s, 0), Kind::Int, 0, 0, {}};
        if (ReadEntry(s, 1, e)) {
            all.push_back(std::move(e));
        }
    }
    if (rc != SQLITE_DONE) {
        LogFailure("could not list the keys");
    }
    return all;
}

} // namespace

std::unique_ptr<PrefsStore> OpenSqlitePrefsReadOnly(const std::string& path, std::string& error) {
    OpenError openError;
    auto store = SqlitePrefs::OpenReadOnly(path, openError);
    if (!store) {
        error = path + ": " + openError.reason;
    }
    return store;
}

std::unique_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path) {
    OpenError error;
    if (auto store = SqlitePrefs::Open(path, error)) {
        return store;
    }
    if (error.failure == Failure::Unavailable) {
        Log::Error("PlayerPrefs: cannot open the store '" + path + "': " + error.reason +
                   " (the file was left untouched)");
        return nullptr;
    }
    // A file that passes every check when only read is a good store that cannot be written
    // here (a read-only folder cannot hold the -wal file): it is never set aside.
    if (OpenError readError; SqlitePrefs::OpenReadOnly(path, readError)) {
        Log::Error("PlayerPrefs: cannot write the store '" + path + "': " + error.reason +
                   " (the file reads as a store and was left untouched)");
        return nullptr;
    }

    std::string moveError;
    const std::string aside = detail::SetAsideBrokenFile(path, moveError);
    if (aside.empty()) {
        Log::Error("PlayerPrefs: '" + path + "' is not a usable store (" + error.reason +
                   ") and could not be set aside: " + moveError + "; no store was opened");
        return nullptr;
    }
    Log::Error("PlayerPrefs: '" + path + "' is not a usable store (" + error.reason +
               "); moved it aside to '" + aside + "' and started a fresh store");

    OpenError freshError;
    if (auto store = SqlitePrefs::Open(path, freshError)) {
        return store;
    }
    Log::Error("PlayerPrefs: cannot create a fresh store at '" + path + "': " + freshError.reason);
    return nullptr;
}

} // namespace engine
