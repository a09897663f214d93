// The command line of the blockyard executable: wrong values, the store dump, headless runs, a
// level opened directly, runs that cannot end, a read-only data folder and stop signals.

#include "TestSupport.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a finished command left behind. The code stays -1 when the pipe could not be opened or the
// shell did not exit normally, so it matches none of the expected codes.
struct ProcessResult {
    int code = -1;
    std::string out, err;
};

// Runs a shell command line, its stderr caught in a file of `dir`.
ProcessResult Shell(const std::string& command, const testing_support::TempDir& dir) {
    const std::string errFile = dir.File("stderr.txt");
    // The braces make the redirection cover the whole command line, also when it holds several
    // commands, as in the stop signal test. Without them only the last command's stderr would
    // reach the file.
    const std::string cmd = "{ " + command + "; } 2>" + errFile;
    ProcessResult r;
    // The pipe carries stdout alone. It is read to its end before pclose, because a child that
    // fills an undrained pipe would block.
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    // pclose returns a wait status, not an exit code: the macros take the 2 out of an exit with 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the shell has ended. If the file cannot be opened, err stays empty.
    if (FILE* f = fopen(errFile.c_str(), "r")) {
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.err.append(buf.data(), n);
        fclose(f);
    }
    return r;
}

// When the limit runs out, timeout itself exits with 124, which no test here expects. The
// arguments go into the shell line unquoted, so a path with a space would fall apart into two.
ProcessResult Blockyard(const std::string& args, const testing_support::TempDir& dir) {
    // A time limit, so that a value wrongly accepted fails the test instead of running a game.
    return Shell("timeout " + std::to_string(60 * BLOCKYARD_SLOW_FACTOR) + " " + std::string(BLOCKYARD_EXE) + " " + args,
                 dir);
}

// The file's exact content, for comparing before and after a run. A file that cannot be opened
// gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sorted, because directory iteration has no fixed order and two listings are compared as a whole.
// With the error code a missing folder gives an empty list instead of an exception.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper; the
// calling test goes on. The handle goes out of scope on return, before the test starts the
// executable on the same folder.
void Store(const std::string& dataDir, const std::vector<engine::PrefsStore::Entry>& entries) {
    auto store = engine::OpenSqlitePrefs(engine::PrefsPathIn(dataDir));
    ASSERT_TRUE(store);
    for (const auto& e : entries) store->Set(e);
}

using K = engine::PrefsStore::Kind;

} // namespace

TEST(AppCommandLine, WrongValuesExitWithTwoAndOneLine) {
    testing_support::TempDir dir;
    const char* cases[] = {"--frames 0",         "--frames many",        "--log-level loud",
                           "--assets /no/such/dir", "--no-such-option",  "--seed -3",
                           "--headless --screenshot out.png", "--screenshot /no/such/dir/x.png",
                           "--camera 4",          "--camera -1",          "--camera rest"};
    for (const char* args : cases) {
        const ProcessResult r = Blockyard(std::string(args) + " --data-dir " + dir.File("data"), dir);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_THAT(r.err, testing::StartsWith("blockyard: error: ")) << args;
        // One newline means the message is terminated and has no second line, such as a usage
        // text.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}

TEST(AppCommandLine, AReportThatCannotBeWrittenIsACommandLineError) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder");
    // Three ways for a path to fail: it names an existing folder, its last part is 306 characters
    // long where common file systems allow 255, or its parent folder is missing.
    const std::pair<std::string, const char*> cases[] = {
        {dir.File("folder"), "is a folder, not a file"},
        {dir.File(std::string(300, 'x') + ".jsonl"), "cannot be written (File name too long)"},
        {dir.File("none/report.jsonl"), "does not exist"},
    };
    for (const auto& [report, says] : cases) {
        const ProcessResult r =
            Blockyard("--headless --frames 1 --report " + report + " --data-dir " + dir.File("data"), dir);
        EXPECT_EQ(r.code, 2) << report;
        EXPECT_THAT(r.err, testing::StartsWith("blockyard: error: --report: ")) << r.err;
        EXPECT_THAT(r.err, testing::HasSubstr(says));
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(AppCommandLine, DumpPrefsPrintsEveryKeyAsJson) {
    testing_support::TempDir dir;
    {
        // The inner block closes this handle before the executable opens the same store.
        auto store = engine::OpenSqlitePrefs(engine::PrefsPathIn(dir.File("data")));
        ASSERT_TRUE(store);
        using K = engine::PrefsStore::Kind;
        // After the kind come an integer, a float and a string slot; each entry here fills the one
        // its kind names.
        store->Set({"Level", K::Int, 7, 0, ""});
        store->Set({"Volume", K::Float, 0, 0.75, ""});
        store->Set({"LevelList", K::String, 0, 0, "[3,1,2]"});
    }
    const ProcessResult r = Blockyard("--dump-prefs --data-dir " + dir.File("data"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // LevelList must stay a string holding brackets, not turn into a JSON array. 0.75 is exact in
    // binary, so plain equality works.
    EXPECT_EQ(j, nlohmann::json::parse(R"({"Level": 7, "Volume": 0.75, "LevelList": "[3,1,2]"})"));
    // The comparison above treats 7 and 7.0 as equal, so the integer type needs its own check.
    EXPECT_TRUE(j["Level"].is_number_integer());
}

TEST(AppCommandLine, DumpPrefsOnlyReadsAndShowsInvalidUtf8AsBytes) {
    testing_support::TempDir dir;
    // Byte ff can never occur in UTF-8, c3 needs a continuation byte but is followed by an opening
    // parenthesis, and e9 starts a sequence that the string's end cuts off.
    Store(dir.File("data"), {{"Name\xff", K::String, 0, 0, "ab\xc3\x28\xe9"}, {"Level", K::Int, 3, 0, ""}});
    const auto file = dir.path() / "data" / "prefs.sqlite3";
    const std::string before = Bytes(file);
    const auto listing = Listing(dir.path() / "data");
    const ProcessResult r = Blockyard("--dump-prefs --data-dir " + dir.File("data"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // In the raw string the doubled backslash is JSON's escape for one, so the dump shows the text
    // \xFF. The parenthesis after c3 is valid by itself and stays readable.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(R"({"Name\\xFF": "ab\\xC3(\\xE9", "Level": 3})"));
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Listing(dir.path() / "data"), listing); // no -wal, -shm, logs/ or set-aside copy

    // A folder with no store: an error, and nothing is created.
    const ProcessResult none = Blockyard("--dump-prefs --data-dir " + dir.File("none"), dir);
    // A store that cannot be read exits with 1, unlike the 2 of a wrong command line.
    EXPECT_EQ(none.code, 1);
    EXPECT_THAT(none.err, testing::HasSubstr("there is no store file"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));

    // A file that is not a store is reported and left where it is.
    std::filesystem::create_directories(dir.path() / "junk");
    std::ofstream(dir.path() / "junk" / "prefs.sqlite3") << "not a database at all";
    const ProcessResult junk = Blockyard("--dump-prefs --data-dir " + dir.File("junk"), dir);
    EXPECT_EQ(junk.code, 1);
    EXPECT_THAT(junk.err, testing::HasSubstr("file is not a database"));
    EXPECT_EQ(Listing(dir.path() / "junk").size(), 1u);
}

TEST(AppCommandLine, SceneNamePlaysThatLevelInsideTheFullGame) {
    testing_support::TempDir dir;
    const ProcessResult r = Blockyard("--headless --autoplay --levels 1 --seed 5 --log-level debug --scene Arena2 "
                                      "--data-dir " + dir.File("data"),
                                      dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, testing::HasSubstr("Loaded scene \"ManagerScene\""));
    EXPECT_THAT(r.out, testing::HasSubstr("Loaded scene \"Arena2\""));
    EXPECT_THAT(r.out, testing::Not(testing::HasSubstr("Loaded scene \"Arena1\"")));
    // Either outcome passes: the test is about which level is played, not how well the bot plays
    // it.
    EXPECT_THAT(r.out, testing::ContainsRegex("\\{\"level\": 0, \"scene\": \"Arena2\", \"outcome\": \"(Success|Fail)\", \"clock\": \"00:00\""));
}

TEST(AppCommandLine, ALevelThatCannotBeDecidedEndsTheRunWithAnError) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        void (*breakIt)(const std::filesystem::path& assets);
    };
    const Case cases[] = {
        {"a level file with a syntax error",
         [](const std::filesystem::path& a) { std::ofstream(a / "scenes" / "Arena1.json") << "{\"objects\": ["; }},
        {"a level whose player prefab is missing",
         [](const std::filesystem::path& a) { std::filesystem::remove(a / "prefabs" / "Arena" / "Player.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto assets = dir.path() / "assets";
        // Each case breaks a fresh copy of the assets, so the first case's damage cannot cause the
        // second one's result.
        std::filesystem::remove_all(assets);
        std::filesystem::copy(BLOCKYARD_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        c.breakIt(assets);
        std::filesystem::remove_all(dir.path() / "data");
        const ProcessResult r = Blockyard("--headless --autoplay --levels 1 --log-level error --scene Arena1 --assets " +
                                              assets.string() + " --data-dir " + dir.File("data"),
                                          dir);
        // Code 1 and the message show that the run gave up by itself, after 120 + 30 = 150 s by
        // its own count; the outer time limit would have given 124.
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_THAT(r.err, testing::HasSubstr("autoplay: level 0 was not decided within its clock (120 s) plus 30 s"));
    }
}

TEST(AppCommandLine, AReadOnlyDataFolderPlaysFromTheStoredProgress) {
    testing_support::TempDir dir;
    const auto data = dir.path() / "data";
    // Stored first, while the folder can still be written.
    Store(data.string(), {{"Level", K::Int, 2, 0, ""}});
    std::filesystem::create_directories(data / "logs");
    const std::string before = Bytes(data / "prefs.sqlite3");
    // Permissions stop a normal user; the immutable flag stops root too.
    std::filesystem::permissions(data, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const bool root = geteuid() == 0;
    // If the flag cannot be set, the permission is given back before the skip, so that the
    // temporary folder can be removed.
    if (root && std::system(("chattr +i " + data.string() + " 2>/dev/null").c_str()) != 0) {
        std::filesystem::permissions(data, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        GTEST_SKIP() << "running as root on a file system without the immutable flag";
    }
    const ProcessResult r = Blockyard("--headless --autoplay --levels 1 --seed 5 --data-dir " + data.string(), dir);
    // Both locks are undone before the first assertion: a failing ASSERT returns at once and would
    // leave a folder that cannot be cleaned up.
    if (root) std::system(("chattr -i " + data.string()).c_str());
    std::filesystem::permissions(data, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_EQ(r.code, 0) << r.err;
    // Level 2 comes from the store written above, so the run did read it.
    EXPECT_THAT(r.out, testing::HasSubstr("{\"level\": 2, "));
    const std::string all = r.out + r.err;
    // Counts the notice over both streams, since it may be printed on either; it must appear
    // exactly once.
    size_t said = 0;
    for (size_t at = all.find("progress will not be saved"); at != std::string::npos;
         at = all.find("progress will not be saved", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << all;
    EXPECT_EQ(Bytes(data / "prefs.sqlite3"), before);
}

TEST(AppCommandLine, StopSignalsShutDownCleanly) {
    testing_support::TempDir dir;
    // The shell convention of 128 plus the signal number: 128 + 2 = 130 and 128 + 15 = 143.
    for (const auto& [signal, code] : {std::pair{"INT", 130}, std::pair{"TERM", 143}}) {
        SCOPED_TRACE(signal);
        // Started in the background by a shell (so that its id is known), stopped after a
        // second of play; the shell prints the game's exit status.
        const ProcessResult r = Shell(std::string(BLOCKYARD_EXE) + " --headless --data-dir " + dir.File("data") +
                                        " >/dev/null 2>&1 & p=$!; sleep " + std::to_string(1.5 * BLOCKYARD_SLOW_FACTOR) + "; kill -" + signal + " $p; wait $p; echo $?",
                                    dir);
        // The game's own streams go to /dev/null, so the output is just the echoed status. A
        // non-interactive shell starts background commands with SIGINT ignored, so the INT case
        // also needs the game to install its own handler.
        EXPECT_EQ(r.out, std::to_string(code) + "\n");
        const std::string log = Bytes(dir.path() / "data" / "logs" / "blockyard.log");
        // wait reports the same 130 or 143 for a process the signal simply killed; the log line is
        // what proves an orderly stop.
        EXPECT_THAT(log, testing::HasSubstr(std::string("stopped by SIG") + signal + "; shutting down"));
        // The store must still open after the stop.
        EXPECT_TRUE(engine::OpenSqlitePrefs(engine::PrefsPathIn(dir.File("data"))));
    }
}

TEST(AppCommandLine, HeadlessRunOfTheRenderTestScene) {
    testing_support::TempDir dir;
    const ProcessResult r = Blockyard("--headless --frames 5 --seed 3 --scene RenderTest --data-dir " + dir.File("data"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "logs" / "blockyard.log"));
    // An unknown scene exits with 1, not with the 2 of a rejected option value.
    EXPECT_EQ(Blockyard("--headless --frames 1 --scene NoSuchScene --data-dir " + dir.File("data"), dir).code, 1);
    const ProcessResult v = Blockyard("--version", dir);
    EXPECT_EQ(v.code, 0);
    EXPECT_THAT(v.out, testing::HasSubstr("blockyard"));
}
