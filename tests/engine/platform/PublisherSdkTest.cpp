/*
 * Tests the publisher SDK at three levels: when ready listeners run, what the file-backed version
 * writes and logs, and how the recording double behaves. Listeners are driven by engine frames, so
 * the tests call Frames to let them run, while level notices take effect during the call itself.
 * The installed SDK and its data folder are static state, which the fixture puts back after each
 * test.
 */
#include "TestSupport.hpp"
#include "engine/platform/FileAnalyticsSdk.hpp"
#include "engine/platform/PublisherSdk.hpp"
#include "engine/platform/testing/RecordingSdk.hpp"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>

using namespace engine;

namespace {

class PublisherSdkTest : public testing_support::EngineTest {
protected:
    // Resets the static SDK and folder before the engine goes down, so the next test doesn't
    // inherit an installed double or a path into this test's temporary folder.
    void TearDown() override {
        PublisherSdk::Install(nullptr);
        PublisherSdk::SetDataFolder(".");
        EngineTest::TearDown();
    }
    std::vector<nlohmann::json> ReadLines(const std::string& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            // A malformed line fails the test but is then skipped, because parsing it would throw
            // and hide the remaining lines. A file that can't be opened gives an empty list.
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
            if (nlohmann::json::accept(line)) out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }
    testing_support::TempDir dir;
};

TEST_F(PublisherSdkTest, ReadyArrivesOnTheNextFrameNeverInsideInitialize) {
    PublisherSdk::SetDataFolder(dir.path().string());
    PublisherSdk& sdk = PublisherSdk::Get();
    std::vector<std::string> calls;
    sdk.AddReadyListener([&] { calls.push_back("first"); });
    sdk.AddReadyListener([&] { calls.push_back("second"); });
    Frames(2); // not initialised yet: nothing
    sdk.Initialize(nullptr);
    // Initialize must return before any listener runs, so a caller can finish its own setup first.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(sdk.isReady());

    Frames(1);
    EXPECT_TRUE(sdk.isReady());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    Frames(3);
    EXPECT_EQ(calls.size(), 2u) << "each listener runs once";

    sdk.AddReadyListener([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.size(), 2u) << "a late listener waits for the next frame";
    Frames(1);
    EXPECT_EQ(calls.back(), "late");
}

TEST_F(PublisherSdkTest, NoticesAreAppendedAsJsonLinesAndLogged) {
    PublisherSdk::SetDataFolder((dir.path() / "data").string()); // created on first notice
    const auto before = static_cast<int64_t>(std::time(nullptr));
    {
        // The scope ends the first writer before the second opens the same folder, as two runs of
        // the game would.
        FileAnalyticsSdk sdk((dir.path() / "data").string());
        sdk.LevelStarted(0);
        sdk.LevelCompleted(0);
        // Flushed per line: readable while the SDK is still open.
        EXPECT_EQ(ReadLines(sdk.path()).size(), 2u);
    }
    FileAnalyticsSdk again((dir.path() / "data").string());
    again.LevelFailed(7);

    const auto lines = ReadLines(again.path());
    ASSERT_EQ(lines.size(), 3u) << "a second run appends";
    const std::pair<const char*, int64_t> want[] = {{"level_started", 0}, {"level_completed", 0}, {"level_failed", 7}};
    for (size_t i = 0; i < 3; ++i) {
        // Exactly the three fields checked below: an extra one fails too.
        EXPECT_EQ(lines[i].size(), 3u);
        EXPECT_EQ(lines[i]["notice"], want[i].first);
        EXPECT_EQ(lines[i]["level"], want[i].second);
        ASSERT_TRUE(lines[i]["time"].is_number_integer());
        EXPECT_GE(lines[i]["time"].get<int64_t>(), before);
        // A minute of slack allows for a slow run.
        EXPECT_LE(lines[i]["time"].get<int64_t>(), before + 60);
    }
    EXPECT_TRUE(log.Contains(R"(Publisher SDK: {"notice":"level_failed","level":7,"time":)"));
}

TEST_F(PublisherSdkTest, AnUnwritableLogIsReportedOnceAndTheGameGoesOn) {
    // A plain file takes the name of the data folder, so the log can't be created beneath it.
    dir.Write("taken", "a file where the folder should be");
    FileAnalyticsSdk sdk(dir.File("taken"));
    sdk.LevelStarted(1);
    sdk.LevelStarted(2);
    EXPECT_EQ(log.Count("cannot be opened for writing"), 1u);
    EXPECT_TRUE(log.Contains(dir.File("taken")));
    // The second notice still reaches the engine log although it can't be written to the file.
    EXPECT_TRUE(log.Contains(R"("level":2)"));
}

TEST_F(PublisherSdkTest, RecordingSdkRecordsCallsAndCanHoldReadyBack) {
    RecordingSdk& sdk = RecordingSdk::InstallNew();
    EXPECT_EQ(&PublisherSdk::Get(), &sdk);
    int ready = 0;
    sdk.AddReadyListener([&] { ++ready; });
    sdk.holdReady(true);
    sdk.Initialize(nullptr);
    // The second call must be counted without making the listener run twice; while ready is held,
    // frames alone don't release it.
    sdk.Initialize(nullptr);
    Frames(5);
    EXPECT_EQ(ready, 0);
    sdk.BecomeReadyNow();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(sdk.initializeCalls, 2);
    EXPECT_TRUE(sdk.lastParamsWereNull);

    sdk.LevelStarted(0);
    sdk.LevelCompleted(0);
    sdk.LevelStarted(1);
    using K = RecordingSdk::Kind;
    EXPECT_EQ(sdk.notices, (std::vector<RecordingSdk::Notice>{{K::Started, 0}, {K::Completed, 0}, {K::Started, 1}}));
}

} // namespace
