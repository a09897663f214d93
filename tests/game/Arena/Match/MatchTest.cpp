// The match record in a whole level through the real loop: its own tuning, the rivals' target
// list, and the level faults it reports. The clock, the outcomes and the ranking are tested on
// the record alone (MatchClockTest.cpp).

#include "ArenaTestSupport.hpp"
#include "game/Arena/Cameras/CameraFraming.hpp"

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
    const std::string file = BLOCKYARD_TEST_DATA_DIR "/arena/ArenaBroken.json";
    // Reported by the loader with the file, the object, the component and the field: a wrong
    // type, required references left unset, values outside a field's limits.
    struct Fault {
        const char* place;     // the object and how the component came to it
        const char* component;
        const char* field;     // the field and what is wrong with it
    };
    const Fault faults[] = {
        {"objects[1] \"Broken Holder\"", "SceneHolder", "\"startTime\": expected a number"},
        {"objects[2] \"Hole Without Data\": overrides[0]", "BallDetector",
         "\"holeData\": required, and not set"},
        {"objects[3] \"Spawner Without Point\": overrides[0]", "BallSpawner",
         "\"refobj\": required, and not set"},
        {"objects[4] \"Station Without Prices\": overrides[0]", "UpgradeController",
         "\"upgradeScriptable\": required, and not set"},
        {"objects[5] \"Framing Past The Sky\"", "CameraFraming",
         "\"skyShare\": 0.9 is above the maximum 0.5"},
        {"objects[5] \"Framing Past The Sky\"", "CameraFraming",
         "\"labelHeight\": -1 is below the minimum 0"},
        {"objects[6] \"Labels Fading Backwards\"", "LabelDeclutter",
         "\"fadeSpeed\": -6 is below the minimum 0.5"},
        {"objects[7] \"Shard Beyond The Cut\"", "GlassShard", "\"pieces\": 40 is above the maximum 16"},
    };
    for (const Fault& f : faults) {
        const std::string line = file + ": " + f.place + ": component \"" + f.component +
                                 "\": field " + f.field;
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // A refused value leaves the field at its default.
    auto* framing = engine::Find("ArenaBroken/Framing Past The Sky")->GetComponent<CameraFraming>();
    EXPECT_FLOAT_EQ(framing->skyShare, 0.06f);
    EXPECT_FLOAT_EQ(framing->labelHeight, 5.5f);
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
