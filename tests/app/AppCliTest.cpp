// The command line of the blockyard executable: wrong values, the store dump, a headless run.

#include "TestSupport.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstdio>
#include <sys/wait.h>

namespace {

struct ProcessResult {
    int code = -1;
    std::string out, err;
};

ProcessResult Blockyard(const std::string& args, const testing_support::TempDir& dir) {
    const std::string errFile = dir.File("stderr.txt");
    // A time limit, so that a value wrongly accepted fails the test instead of running a game.
    const std::string cmd = "timeout 60 " + std::string(BLOCKYARD_EXE) + " " + args + " 2>" + errFile;
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = fopen(errFile.c_str(), "r")) {
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.err.append(buf.data(), n);
        fclose(f);
    }
    return r;
}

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
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}

TEST(AppCommandLine, DumpPrefsPrintsEveryKeyAsJson) {
    testing_support::TempDir dir;
    {
        auto store = engine::OpenSqlitePrefs(engine::PrefsPathIn(dir.File("data")));
        ASSERT_TRUE(store);
        using K = engine::PrefsStore::Kind;
        store->Set({"Level", K::Int, 7, 0, ""});
        store->Set({"Volume", K::Float, 0, 0.75, ""});
        store->Set({"LevelList", K::String, 0, 0, "[3,1,2]"});
    }
    const ProcessResult r = Blockyard("--dump-prefs --data-dir " + dir.File("data"), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j, nlohmann::json::parse(R"({"Level": 7, "Volume": 0.75, "LevelList": "[3,1,2]"})"));
    EXPECT_TRUE(j["Level"].is_number_integer());
}

TEST(AppCommandLine, HeadlessRunOfTheRenderTestScene) {
    testing_support::TempDir dir;
    const ProcessResult r = Blockyard("--headless --frames 5 --seed 3 --scene RenderTest --data-dir " + dir.File("data"), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "logs" / "blockyard.log"));
    EXPECT_EQ(Blockyard("--headless --frames 1 --scene NoSuchScene --data-dir " + dir.File("data"), dir).code, 1);
    const ProcessResult v = Blockyard("--version", dir);
    EXPECT_EQ(v.code, 0);
    EXPECT_THAT(v.out, testing::HasSubstr("blockyard"));
}
