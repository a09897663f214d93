// The SQLite file: durability across a killed process, broken files set aside with their
// bytes intact, files that are only busy left alone, and where the file lives.

#include "TestSupport.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefsStore;

// Gives an empty string when the file cannot be opened, so callers that care check that it exists
// first.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream is destroyed at the end of the statement, so
// the bytes are written out before the function returns.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Runs SQL on a file with a plain connection, as another program would.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // sqlite3_exec sets message only on an error, and sqlite3_free ignores null.
    sqlite3_free(message);
    sqlite3_close(db);
}

PrefsStore::Entry IntEntry(const std::string& key, long long value) {
    PrefsStore::Entry e{key, PrefsStore::Kind::Int, 0, 0, {}};
    e.i = value;
    return e;
}

// Lists the set-aside main files. regex_match needs the whole name to fit, so a companion ending
// in -wal or -shm is not counted.
std::vector<std::string> BrokenFilesIn(const fs::path& dir) {
    static const std::regex name(R"(prefs\.sqlite3\.broken-\d{8}-\d{6})");
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), name)) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// True when a single error line contains every part; parts spread over several lines do not count.
// With an empty list any error line matches, which is how a test asks whether there were errors at
// all.
bool LoggedErrorWith(testing_support::LogCapture& log, const std::vector<std::string>& parts) {
    for (const auto& line : log.sink().lines) {
        bool all = line.level == engine::LogLevel::Error;
        for (const auto& part : parts) {
            all = all && line.text.find(part) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// The child writes through PlayerPrefs and kills itself without closing anything; the parent then
// opens the same file and expects every value.
TEST(SqlitePrefsDurability, ASetSurvivesSigkillRightAfterItReturns) {
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");

    // The fork comes before this test opens the store, because a SQLite connection must not be
    // carried into a child process.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = engine::OpenSqlitePrefs(path);
        if (!store) {
            // The child reports by exit code, since a gtest failure recorded in its copy of the
            // process would never reach the parent. _exit also skips the exit handlers and
            // buffered output inherited from the parent.
            _exit(2);
        }
        PlayerPrefs::SetStore(std::move(store));
        for (int i = 0; i < 50; ++i) {
            PlayerPrefs::SetInt("level." + std::to_string(i), i * 10);
        }
        PlayerPrefs::SetFloat("volume", 0.25f);
        PlayerPrefs::SetString("name", "Zo\u00eb");
        // SIGKILL cannot be caught, so no destructor or Close gets to run. The _exit(3) after it
        // is reached only if the signal was not delivered, and the parent then prints that status.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    // Waiting also makes sure the child is gone, and its file locks with it, before the store is
    // opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The commits were never checkpointed: reopening has to recover them from the WAL.
    EXPECT_TRUE(fs::exists(path + "-wal"));

    testing_support::LogCapture log;
    auto store = engine::OpenSqlitePrefs(path);
    ASSERT_NE(store, nullptr);
    PlayerPrefs::SetStore(std::move(store));
    for (int i = 0; i < 50; ++i) {
        // The default -1 is none of the stored values, so even level.0, which holds 0, is noticed
        // when lost.
        EXPECT_EQ(PlayerPrefs::GetInt("level." + std::to_string(i), -1), i * 10) << i;
    }
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zo\u00eb");
    // The store sits behind static calls and would outlive this test, so it is closed before dir
    // is destroyed.
    PlayerPrefs::Close();
    EXPECT_TRUE(BrokenFilesIn(dir.path()).empty());
}

// One way a store file can be unusable: make leaves such a file at path, and opening it must log
// reason. PrintTo has gtest show the case by its name.
struct BrokenCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason; // a piece of the logged reason
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

// A store of ours, written through the store itself.
void MakeStore(const std::string& path, int keys) {
    auto store = engine::OpenSqlitePrefs(path);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keys; ++i) {
        PrefsStore::Entry e{"key." + std::to_string(i), PrefsStore::Kind::String, 0, 0, {}};
        // 200 keys of 300 bytes come to 60000 bytes, over 14 pages of 4096, which gives the
        // damaged case a tree of several pages.
        e.s = std::string(300, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(store->Set(e));
    }
}

const BrokenCase kBrokenCases[] = {
    {"Garbage",
     [](const std::string& path) {
         std::string junk;
         for (int i = 0; i < 600; ++i) {
             junk += "not a database " + std::to_string(i * 7919) + "\n";
         }
         WriteBytes(path, junk);
         // Companion files lie beside the junk so that the test can check they move along with it;
         // a stale log must not stay next to the fresh store.
         WriteBytes(path + "-wal", "stale write-ahead log bytes");
         WriteBytes(path + "-shm", "stale shared memory bytes");
     },
     "not a database"},
    {"UnrelatedSchema",
     [](const std::string& path) {
         RawSql(path, "CREATE TABLE scores (name TEXT, points INTEGER);"
                      "INSERT INTO scores VALUES ('ada', 120), ('bob', 80);");
     },
     "other tables"},
    {"OurVersionWrongTable",
     [](const std::string& path) {
         // The logged reason has to be the layout, not the version or foreign tables, so the
         // columns of prefs must be looked at as well.
         RawSql(path, "CREATE TABLE prefs (name TEXT, data BLOB); PRAGMA user_version = 1;");
     },
     "unexpected layout"},
    {"NewerVersion",
     [](const std::string& path) {
         // The store starts out healthy, so the raised version number is the only thing wrong with
         // it.
         MakeStore(path, 3);
         RawSql(path, "PRAGMA user_version = 7;");
     },
     "newer build"},
    {"DamagedPages",
     [](const std::string& path) {
         MakeStore(path, 200);
         // Keep the header page, scribble over the tree pages behind it.
         std::string bytes = ReadBytes(path);
         // 6 * 4096 = 24576 bytes is beyond the 16384 where the loop stops, so every write stays
         // inside the string. It also shows that closing the store put the rows into the main file
         // and not just into its log.
         ASSERT_GT(bytes.size(), 6u * 4096);
         for (size_t i = 4096; i < 4 * 4096; ++i) {
             bytes[i] = static_cast<char>(i * 31);
         }
         WriteBytes(path, bytes);
     },
     ""},
};

class BrokenStoreFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStoreFile, IsSetAsideWithItsBytesAndAFreshStoreIsUsed) {
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    GetParam().make(path);
    // An ASSERT inside make returns only from that function; this check stops the test itself.
    ASSERT_FALSE(HasFatalFailure());
    // Everything is read before the store is opened, because opening moves these files. The
    // optionals stay unset when there was no companion, which differs from an empty one.
    std::optional<std::string> oldWal, oldShm;
    if (fs::exists(path + "-wal"))
        oldWal = ReadBytes(path + "-wal");
    if (fs::exists(path + "-shm"))
        oldShm = ReadBytes(path + "-shm");
    const std::string oldBytes = ReadBytes(path);

    testing_support::LogCapture log;
    auto store = engine::OpenSqlitePrefs(path);
    ASSERT_NE(store, nullptr);

    const auto broken = BrokenFilesIn(dir.path());
    ASSERT_EQ(broken.size(), 1u);
    // Compared without printing: the files are kilobytes of binary.
    EXPECT_TRUE(ReadBytes(broken[0]) == oldBytes);
    if (oldWal) {
        EXPECT_TRUE(ReadBytes(broken[0] + "-wal") == *oldWal)
            << ReadBytes(broken[0] + "-wal").size();
    }
    if (oldShm) {
        EXPECT_TRUE(ReadBytes(broken[0] + "-shm") == *oldShm);
    }
    // The quote after path matters: the set-aside name begins with the same path, so without it
    // that name alone would satisfy both parts.
    EXPECT_TRUE(LoggedErrorWith(log, {path + "'", broken[0], GetParam().reason}));

    EXPECT_TRUE(store->All().empty());
    ASSERT_TRUE(store->Set(IntEntry("coins", 12)));
    // The first connection is closed before the second opens; a plain assignment would open the
    // file while the old store still held it.
    store.reset();
    store = engine::OpenSqlitePrefs(path); // the fresh store is healthy: nothing more is set aside
    ASSERT_NE(store, nullptr);
    PrefsStore::Entry e;
    ASSERT_TRUE(store->Get("coins", e));
    EXPECT_EQ(e.i, 12);
    EXPECT_EQ(BrokenFilesIn(dir.path()).size(), 1u);
}

// The case name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, BrokenStoreFile, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefsOpen, AnEmptyFileBecomesAStoreWithoutBeingSetAside) {
    // What a crash during the very first start leaves behind.
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // SQLite takes a file of zero bytes for a new, empty database, so there is nothing to preserve
    // and no error to log.
    WriteBytes(path, "");
    testing_support::LogCapture log;
    auto store = engine::OpenSqlitePrefs(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Set(IntEntry("coins", 1)));
    EXPECT_TRUE(BrokenFilesIn(dir.path()).empty());
    EXPECT_FALSE(LoggedErrorWith(log, {}));
}

TEST(SqlitePrefsOpen, TwoBrokenFilesInOneSecondKeepSeparateNames) {
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    testing_support::LogCapture log;
    WriteBytes(path, std::string(2048, 'A'));
    // The returned store is a temporary that closes at the end of this statement, so the file is
    // free to be overwritten below.
    ASSERT_NE(engine::OpenSqlitePrefs(path), nullptr);
    // Leftover companions belong to the fresh store, not to the bytes written next. fs::remove
    // just returns false when there is no such file.
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    WriteBytes(path, std::string(2048, 'B'));
    ASSERT_NE(engine::OpenSqlitePrefs(path), nullptr);

    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // Accepts whatever follows ".broken-", unlike BrokenFilesIn, because two files set aside
        // in the same second cannot both have the plain name.
        if (name.find(".broken-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            contents.push_back(ReadBytes(entry.path()));
        }
    }
    // A directory is listed in no particular order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(2048, 'A'), std::string(2048, 'B')}));
}

TEST(SqlitePrefsOpen, AStoreLockedByAnotherProgramIsLeftAlone) {
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    {
        // The block closes the store, so the bytes read after it are the settled content of the
        // file.
        auto store = engine::OpenSqlitePrefs(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set(IntEntry("coins", 30)));
    }
    const std::string before = ReadBytes(path);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
    // them out too.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(engine::OpenSqlitePrefs(path), nullptr);
        EXPECT_TRUE(LoggedErrorWith(log, {path, "untouched"}));
    }
    // The lock is released before ReadBytes touches the file: on POSIX systems, closing any
    // descriptor of a file drops the locks this process holds on it.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(BrokenFilesIn(dir.path()).empty());
    EXPECT_EQ(ReadBytes(path), before);
    auto store = engine::OpenSqlitePrefs(path);
    ASSERT_NE(store, nullptr);
    PrefsStore::Entry e;
    ASSERT_TRUE(store->Get("coins", e));
    EXPECT_EQ(e.i, 30);
}

TEST(SqlitePrefsOpen, APathThatCannotHoldAFileGivesNoStore) {
    testing_support::TempDir dir;
    // A regular file stands where the path needs a folder, so neither the folder nor the store
    // file can be created.
    WriteBytes(dir.path() / "file", "a file where a folder should be");
    const std::string path = (dir.path() / "file" / "prefs.sqlite3").string();
    testing_support::LogCapture log;
    EXPECT_EQ(engine::OpenSqlitePrefs(path), nullptr);
    EXPECT_TRUE(LoggedErrorWith(log, {path}));
    EXPECT_EQ(ReadBytes(dir.path() / "file"), "a file where a folder should be");
}

// Sets (or unsets) an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        // The old value is copied, because the pointer from getenv may no longer be valid after
        // setenv or unsetenv.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left set to empty text.
    ~EnvVar() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SqlitePrefsReadOnly, ReadsTheStoreAndTouchesNothing) {
    testing_support::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // Sorted names of everything in the folder, so that two snapshots can be compared directly.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    std::string error;
    // A missing file gives a null store and a message, and the folder must stay empty: reading
    // never creates the store.
    EXPECT_FALSE(engine::OpenSqlitePrefsReadOnly(path, error));
    EXPECT_EQ(error, path + ": there is no store file");
    EXPECT_TRUE(listing().empty());
    {
        auto writer = engine::OpenSqlitePrefs(path);
        ASSERT_TRUE(writer);
        writer->Set(IntEntry("Level", 4));
        // While the game runs (its -wal and -shm beside the file) the latest sets are seen.
        auto reader = engine::OpenSqlitePrefsReadOnly(path, error);
        ASSERT_TRUE(reader) << error;
        // Set after the reader was opened, so the reader must follow the writer and not keep the
        // state it found at opening.
        writer->Set(IntEntry("Level", 5));
        PrefsStore::Entry e;
        ASSERT_TRUE(reader->Get("Level", e));
        EXPECT_EQ(e.i, 5);
    }
    // The block destroys the reader first and the writer last. The last connection to close folds
    // the log into the main file and removes the companions, which a read-only one cannot do.
    const std::string bytes = ReadBytes(path);
    const auto before = listing();
    ASSERT_EQ(before, std::vector<std::string>{"prefs.sqlite3"});
    {
        testing_support::LogCapture log;
        auto reader = engine::OpenSqlitePrefsReadOnly(path, error);
        ASSERT_TRUE(reader) << error;
        ASSERT_EQ(reader->All().size(), 1u);
        EXPECT_EQ(reader->All()[0].i, 5);
        // A read-only store refuses the write by returning false; the byte comparison below
        // confirms that nothing reached the file.
        EXPECT_FALSE(reader->Set(IntEntry("Level", 6)));
    }
    EXPECT_EQ(listing(), before); // no -wal or -shm made
    EXPECT_EQ(ReadBytes(path), bytes);

    // These 15 bytes are the start of a SQLite header, which is 100 bytes long, so the file cannot
    // be read as a store.
    WriteBytes(path, "SQLite format 3");
    EXPECT_FALSE(engine::OpenSqlitePrefsReadOnly(path, error));
    EXPECT_EQ(listing(), before); // a bad file is reported, never set aside
}

// An absolute XDG_DATA_HOME is used as the base; an unset or relative one falls back to
// .local/share under HOME.
TEST(DataFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    testing_support::TempDir dir;
    const std::string home = (dir.path() / "home").string();
    const std::string xdg = (dir.path() / "xdg").string();
    struct Case {
        std::optional<std::string> xdgValue;
        std::string expected;
    } const cases[] = {
        {xdg, xdg + "/blockyard"},
        {std::nullopt, home + "/.local/share/blockyard"},
        {"", home + "/.local/share/blockyard"},
        {"relative/data", home + "/.local/share/blockyard"},
    };
    // HOME points into the temporary folder for the whole test, because DefaultDataFolder also
    // creates the folder it names. The XDG variable is set anew for each case and restored after
    // it.
    EnvVar homeVar("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgValue.value_or("(unset)"));
        EnvVar xdgVar("XDG_DATA_HOME", c.xdgValue ? c.xdgValue->c_str() : nullptr);
        const std::string folder = engine::DefaultDataFolder();
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

TEST(DataFolder, PrefsPathInCreatesTheFolder) {
    testing_support::TempDir dir;
    // Neither "a" nor "b" exists yet, so the missing parent has to be created as well.
    const std::string folder = (dir.path() / "a" / "b").string();
    const std::string path = engine::PrefsPathIn(folder);
    EXPECT_EQ(path, folder + "/prefs.sqlite3");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_NE(engine::OpenSqlitePrefs(path), nullptr);
}

} // namespace
