// The stored "Level" read with its limits: damaged values are reported once and repaired in the
// store, and counting up never passes the top.

#include "game/Managers/Prefs/StoredLevel.hpp"
#include "TestSupport.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

using Kestrun::Managers::StoredLevel;
using K = engine::PrefsStore::Kind;

namespace {

// Seeds the preference store, calls StoredLevel, then compares the returned number and, after a
// repair or an increment, what the store holds. No game is started. TearDown closes the
// preferences before the base fixture goes down.
class StoredLevelTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::PlayerPrefs::Close();
        EngineTest::TearDown();
    }
};

TEST_F(StoredLevelTest, DamagedValuesAreReportedOnceAndRepaired) {
    struct Case {
        const char* name;
        engine::PrefsStore::Entry stored;
        int expected;
        bool reported;
    };
    // Limits must apply before narrowing: 1000000000000 cut to 32 bits is -727379968, which would
    // end at 0 like the -3 row instead of at kMax.
    const Case cases[] = {
        {"absent", {"Other", K::Int, 5, 0, ""}, 0, false},
        {"in range", {"Level", K::Int, 41, 0, ""}, 41, false},
        {"the top", {"Level", K::Int, StoredLevel::kMax, 0, ""}, StoredLevel::kMax, false},
        {"int max", {"Level", K::Int, 2147483647LL, 0, ""}, StoredLevel::kMax, true},
        {"huge (wraps to a negative int when narrowed)", {"Level", K::Int, 1000000000000LL, 0, ""}, StoredLevel::kMax, true},
        {"negative", {"Level", K::Int, -3, 0, ""}, 0, true},
        {"text", {"Level", K::String, 0, 0, "12"}, 0, true},
        {"fraction", {"Level", K::Float, 0, 7.9, ""}, 7, true},
        {"huge fraction", {"Level", K::Float, 0, 1e300, ""}, StoredLevel::kMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the "absent" row, which stores only "Other", would still find a "Level"
        // from an earlier row.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Store().Set(c.stored);
        log.sink().lines.clear();
        EXPECT_EQ(StoredLevel::Get(), c.expected);
        // The second read meets the repaired value, so the report count stays at 1.
        EXPECT_EQ(StoredLevel::Get(), c.expected);
        EXPECT_EQ(log.Count("The stored \"Level\""), c.reported ? 1u : 0u);
        if (c.reported) {
            // The fallback -1 matches no expected value, so a missing key fails here.
            EXPECT_EQ(engine::PlayerPrefs::GetInt("Level", -1), c.expected); // repaired in the store
        }
    }
}

TEST_F(StoredLevelTest, CountingUpStopsAtTheTop) {
    engine::PlayerPrefs::SetInt("Level", StoredLevel::kMax - 1);
    EXPECT_EQ(StoredLevel::Increment(), StoredLevel::kMax);
    EXPECT_EQ(StoredLevel::Increment(), StoredLevel::kMax);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), StoredLevel::kMax);
    // A missing key reads as 0, so the first increment gives 1.
    engine::PlayerPrefs::DeleteKey("Level");
    EXPECT_EQ(StoredLevel::Increment(), 1);
}

} // namespace
