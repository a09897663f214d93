// The stored count and play order: the game manager's rebuilds after complete passes and the
// level manager's choice and repair of the order.

#include "GameTestSupport.hpp"
#include "game/Managers/Game/GameManager.hpp"
#include "game/Managers/Scene/LevelManager.hpp"

#include <gmock/gmock.h>

#include <set>

using namespace Kestrun::Managers;
using ::testing::ElementsAreArray;

namespace {

// Counts the writes of "LevelList" on top of a memory store.
class CountingStore : public engine::PrefsStore {
public:
    std::unique_ptr<engine::PrefsStore> inner = engine::MakeMemoryPrefs();
    // Points at a counter owned by the fixture, which therefore has to outlive the store.
    int* levelListWrites;
    explicit CountingStore(int* writes) : levelListWrites(writes) {}
    bool Get(const std::string& key, Entry& out) const override { return inner->Get(key, out); }
    // Counts every write of the key, including those the tests make through PlayerPrefs, so a test
    // resets the counter just before the call it wants to measure.
    bool Set(const Entry& e) override {
        if (e.key == "LevelList")
            ++*levelListWrites;
        return inner->Set(e);
    }
    void Delete(const std::string& key) override { inner->Delete(key); }
    void DeleteAll() override { inner->DeleteAll(); }
    std::vector<Entry> All() const override { return inner->All(); }
};

// Tests the order without the running game: managers are created by hand and the preferences live
// in a CountingStore. The game manager and the level manager meet only through the stored "Level"
// and "LevelList".
class LevelOrderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::SetStore(std::make_unique<CountingStore>(&writes));
    }
    void TearDown() override {
        // Closed while the fixture still exists, because the store writes through a pointer to its
        // counter.
        engine::PlayerPrefs::Close();
        EngineTest::TearDown();
    }
    // Builds a manager with n scene entries in memory. The paths only have to be distinct, since
    // no test here loads them.
    static std::shared_ptr<LevelManager> SceneLevels(int n) {
        auto m = std::make_shared<LevelManager>();
        m->levelType = LevelTypes::Scene;
        for (int i = 0; i < n; ++i)
            m->scenes.push_back({"scenes/Levels/L" + std::to_string(i) + ".json"});
        return m;
    }
    // Goes through LevelList's own ToJson, so comparing with the stored string does not depend on
    // a format written out by hand.
    static std::string Order(std::vector<int> levels) {
        Scene::LevelList l;
        l.levels = std::move(levels);
        return l.ToJson();
    }
    int writes = 0;
};

// N is the number of levels and T the number of tutorial levels. The length of played must equal
// successes.
struct OrderCase {
    int N, T, successes;
    std::vector<int> played;  // level index played before each success
    std::set<int> rebuildsAt; // success numbers after which the order is rebuilt
};

TEST_F(LevelOrderTest, PassesAndRebuildsTable) {
    // The first rebuild comes after N successes, and later ones after each pass of the shortened
    // order. With N=10 and T=2 that is 10, then 10+8=18 and 26. The position is the total count
    // modulo the order's length, so success 10 leads to position 10 mod 8 = 2, which holds level
    // 4, and levels 2 and 3 come round at counts 16 and 17.
    const std::vector<OrderCase> cases = {
        // After the tenth success the order is 2..9, entered at position 2.
        {10,
         2,
         26,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3},
         {10, 18, 26}},
        {10, 0, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 20}},
        {3, 1, 7, {0, 1, 2, 2, 1, 2, 1}, {3, 5, 7}},
        {1, 0, 3, {0, 0, 0}, {1, 2, 3}},
        // A tutorial count beyond the levels keeps every level in the rebuilt order.
        {3, 5, 5, {0, 1, 2, 0, 1}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("N=" + std::to_string(c.N) + " T=" + std::to_string(c.T));
        engine::PlayerPrefs::DeleteAll();
        auto* gm = engine::GameObject::Create("gm")->AddComponent<GameManager>();
        gm->totalLevelCount = c.N;
        gm->tutorialLevelCount = c.T;
        // Without shuffling a rebuilt order is ascending, which lets the table name each played
        // level exactly.
        gm->shuffle = false;
        auto levels = SceneLevels(c.N);
        // Stores the first-pass order 0..N-1 directly, as no level manager is initialised here to
        // create it.
        engine::PlayerPrefs::SetString("LevelList", Order([&] {
                                           std::vector<int> v;
                                           for (int i = 0; i < c.N; ++i)
                                               v.push_back(i);
                                           return v;
                                       }()));
        std::vector<int> played;
        std::set<int> rebuilds;
        for (int s = 1; s <= c.successes; ++s) {
            // Position and order are read back from the store each round, as a level manager would
            // find them, so the game manager's work is judged by what it stored.
            levels->levelId = engine::PlayerPrefs::GetInt("Level");
            std::string err;
            ASSERT_TRUE(Scene::LevelList::FromJson(engine::PlayerPrefs::GetString("LevelList"),
                                                   levels->levelList, err));
            // Has to be read before LevelSuccess, which raises the count and may replace the
            // order.
            played.push_back(levels->CurrentLevelIndex());
            writes = 0;
            gm->LevelSuccess(nullptr);
            // A write is the sign of a rebuild. Comparing the strings would miss it, because
            // without shuffling the rebuild at success 18 gives the same text as the one at 10.
            if (writes)
                rebuilds.insert(s);
        }
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), c.successes);
        EXPECT_THAT(played, ElementsAreArray(c.played));
        EXPECT_EQ(rebuilds, c.rebuildsAt);
        engine::DestroyImmediate(gm->gameObject());
    }
}

TEST_F(LevelOrderTest, RebuildAtSuccess18NotAt17AndShuffled) {
    auto* gm = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    gm->totalLevelCount = 10;
    gm->tutorialLevelCount = 2;
    gm->shuffle = true;
    // Two successes lead from 16 to 18, the end of the second pass: 10 levels, then the 8 that are
    // not tutorials.
    engine::PlayerPrefs::SetInt("Level", 16);
    // A descending order differs from a freshly built ascending one, so an early rebuild at 17
    // would most likely show.
    engine::PlayerPrefs::SetString("LevelList", Order({9, 8, 7, 6, 5, 4, 3, 2}));
    gm->LevelSuccess(nullptr); // 17
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelList"), Order({9, 8, 7, 6, 5, 4, 3, 2}));
    gm->LevelSuccess(nullptr); // 18
    Scene::LevelList rebuilt;
    std::string err;
    ASSERT_TRUE(
        Scene::LevelList::FromJson(engine::PlayerPrefs::GetString("LevelList"), rebuilt, err));
    // The shuffled sequence is not fixed, so it is sorted first. The check is that levels 2 to 9
    // are each present once and that no tutorial level came back.
    std::vector<int> sorted = rebuilt.levels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAreArray({2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(LevelOrderTest, AnUnreadableOrderAtASuccessIsRebuilt) {
    auto* gm = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    gm->totalLevelCount = 4;
    gm->tutorialLevelCount = 1;
    for (const char* stored : {"not json", "", R"({"levels":"x"})", R"([1,2])"}) {
        SCOPED_TRACE(stored);
        // This success makes the count 2 of 4, which is not the end of a pass, so the unreadable
        // order is the only reason to rebuild. The tutorial level 0 is left out although the first
        // pass is not over.
        engine::PlayerPrefs::SetInt("Level", 1);
        engine::PlayerPrefs::SetString("LevelList", stored);
        gm->LevelSuccess(nullptr);
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelList"), Order({1, 2, 3}));
    }
}

// When hasLevel is false, level is not stored. A null logLine means that no message is checked.
struct StoredCase {
    const char* name;
    int scenes;
    bool hasLevel;
    int level;
    const char* stored; // null: no "LevelList" key
    std::vector<int> expectedOrder;
    int expectedIndex;
    const char* logLine;
};

TEST_F(LevelOrderTest, LevelManagerReadsAndRepairsTheStoredOrder) {
    // An order shorter than the level list is extended only during the first pass: at count 3 it
    // grows to 12 entries, while at count 12 it is kept and position 12 mod 10 = 2 is played. A
    // kept order may be shuffled, so position 12 mod 8 = 4 gives level 7. An order that cannot be
    // used is replaced by all levels in ascending order, and the stored count still picks the
    // position: 5 mod 3 = 2.
    const std::vector<StoredCase> cases = {
        {"first start", 4, false, 0, nullptr, {0, 1, 2, 3}, 0, "Create level List"},
        {"order shorter than the levels during the first pass",
         12,
         true,
         3,
         R"({"levels":[0,1,2,3,4,5,6,7,8,9]})",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         3,
         nullptr},
        {"same mismatch after the first pass is kept",
         12,
         true,
         12,
         R"({"levels":[0,1,2,3,4,5,6,7,8,9]})",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         2,
         nullptr},
        {"position 12 mod 8 of the order",
         10,
         true,
         12,
         R"({"levels":[2,3,4,5,7,6,8,9]})",
         {2, 3, 4, 5, 7, 6, 8, 9},
         7,
         nullptr},
        {"entries beyond the level count are rebuilt",
         3,
         true,
         5,
         R"({"levels":[0,4,5,6,7,8]})",
         {0, 1, 2},
         2,
         "holds the level index 4, outside 0..2"},
        {"an entry beyond int is rebuilt",
         3,
         true,
         1,
         R"({"levels":[0,1,99999999999]})",
         {0, 1, 2},
         1,
         "levels[2] is not a whole number"},
        {"an entry beyond uint64 is rebuilt",
         3,
         true,
         1,
         R"({"levels":[18446744073709551616]})",
         {0, 1, 2},
         1,
         "levels[0] is not a whole number"},
        {"a number beyond a double is rebuilt",
         3,
         true,
         1,
         R"({"levels":[1e309]})",
         {0, 1, 2},
         1,
         "\"LevelList\":1:12: not valid JSON (number overflow"},
        {"not JSON is rebuilt",
         3,
         true,
         1,
         "{levels:",
         {0, 1, 2},
         1,
         "The stored LevelList is unreadable"},
        {"empty is rebuilt",
         3,
         true,
         4,
         R"({"levels":[]})",
         {0, 1, 2},
         1,
         "The stored LevelList is empty"},
        {"wrong form is rebuilt",
         3,
         true,
         0,
         R"({"order":[1]})",
         {0, 1, 2},
         0,
         "The stored LevelList is unreadable"},
        {"negative entries are rebuilt",
         3,
         true,
         0,
         R"({"levels":[-1,0,1]})",
         {0, 1, 2},
         0,
         "holds the level index -1, outside 0..2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        // Leaves the key out altogether for a first start, which is not the same as storing 0.
        if (c.hasLevel)
            engine::PlayerPrefs::SetInt("Level", c.level);
        if (c.stored)
            engine::PlayerPrefs::SetString("LevelList", c.stored);
        // Drops messages from the case before, which could otherwise satisfy this case's logLine.
        log.sink().lines.clear();
        auto levels = SceneLevels(c.scenes);
        levels->Initialize(); // no loader in this scene: the load itself is reported and skipped
        EXPECT_THAT(levels->levelList.levels, ElementsAreArray(c.expectedOrder));
        EXPECT_EQ(levels->CurrentLevelIndex(), c.expectedIndex);
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        // An order that was created or repaired must also reach the store, or the same repair
        // would be needed at the next start. The remaining cases are checked in memory only.
        if (!c.stored || c.logLine) {
            EXPECT_EQ(engine::PlayerPrefs::GetString("LevelList"), Order(c.expectedOrder));
        }
    }
}

// The name is what follows the last slash, cut at the last dot only, so "Level Holder.old.json"
// keeps ".old". A path without an extension keeps its whole last part.
TEST(LevelManagerNames, NameFromPath) {
    EXPECT_EQ(LevelManager::NameFromPath("scenes/Levels/Level Holder.json"), "Level Holder");
    EXPECT_EQ(LevelManager::NameFromPath("Level Holder.old.json"), "Level Holder.old");
    EXPECT_EQ(LevelManager::NameFromPath("a/b/NoExtension"), "NoExtension");
}

} // namespace
