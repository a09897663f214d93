// The match record in a whole level through the real loop: its own tuning, the rivals' target
// list, and the level faults it reports. The clock, the outcomes and the ranking are tested on
// the record alone (MatchClockTest.cpp).

#include "ArenaTestSupport.hpp"

namespace arenatest {
namespace {

class MatchTest : public ArenaTest {};

TEST_F(MatchTest, TheRecordSetsItsOwnTuningAndTheStartListsEveryActiveBlock) {
    EXPECT_EQ(holder->WinRate, 89); // the level says 50
    EXPECT_EQ(holder->Speed, 30.f); // the level says 10
    // Before the start: the blocks that have become active so far (two loose ones, the one
    // that the respawn point put in place of the block that made it, the spawner's first).
    Frames(2);
    const size_t active = engine::FindGameObjectsWithTag("Rock").size();
    EXPECT_EQ(active, 4u);
    EXPECT_EQ(holder->Collectables().size(), active);
    holder->GameStarted();
    EXPECT_EQ(holder->Collectables().size(), 2 * active); // each active block once more
    EXPECT_EQ(Clock(), "02:00");
}

class BrokenLevel : public MatchTest {
protected:
    std::string Level() const override { return "ArenaBroken"; }
};

TEST_F(BrokenLevel, FaultsAreReportedWithTheirPlaceAndTheMatchStillRuns) {
    const char* file = BLOCKYARD_TEST_DATA_DIR "/arena/ArenaBroken.json";
    EXPECT_TRUE(log.Contains(
        "\"Broken Holder\": component \"SceneHolder\": field \"startTime\": expected a number"));
    // Required references, reported by the loader with the file and the object.
    EXPECT_TRUE(log.Contains(std::string(file) +
                             ": objects[2] \"Hole Without Data\": overrides[0]: component "
                             "\"BallDetector\": field \"holeData\": required, and not set"));
    EXPECT_TRUE(log.Contains(std::string(file) +
                             ": objects[3] \"Spawner Without Point\": overrides[0]: component "
                             "\"BallSpawner\": field \"refobj\": required, and not set"));
    holder->GameStarted();
    EXPECT_TRUE(log.Contains(std::string(file) + ": \"Broken Holder\": component \"SceneHolder\": "
                                                 "field \"HoleScales\" needs at least one hole"));
    holder->CheckSizes();
    Seconds(121.0);
    EXPECT_EQ(Clock(), "00:00"); // the default 120 s
    EXPECT_TRUE(outcomes.empty());
}

} // namespace
} // namespace arenatest
