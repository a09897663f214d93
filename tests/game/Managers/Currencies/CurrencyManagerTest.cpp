// Currencies through the running game: the stored balances, the spend rule, the order in which
// a counter sees a change, the per-level reset and ids outside the list.

#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "GameTestSupport.hpp"
#include "game/Managers/Events/CurrencyArgs.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

class CurrencyTest : public gametest::GameTest {
protected:
    CurrencyManager& Currencies() { return *Hub()->CurrencyManager(); }
    int Balance(int id) { return Currencies().currencies[static_cast<size_t>(id)].currencyAmount; }

    // A counter registered after the managers, as the game panel's is: it records what the
    // balance and the store read while it handles the event.
    void WatchLikeACounter(EventTypes kind) {
        Bus()->Register(kind,
                        Callback(Hub(), engine::EnumName(kind),
                                 [this, kind](EventArgs* a) {
                                     auto* c = static_cast<CurrencyArgs*>(a);
                                     seen.push_back(
                                         std::string(engine::EnumName(kind)) + " " +
                                         std::to_string(c->changeAmount) + ": balance " +
                                         std::to_string(Balance(c->currencyId)) + ", stored " +
                                         std::to_string(engine::PlayerPrefs::GetInt(
                                             "Currency" + std::to_string(c->currencyId))));
                                 }),
                        false);
    }
    std::vector<std::string> seen;
};

TEST_F(CurrencyTest, TheSpendRuleAndTheCounterSeeingTheNewBalance) {
    struct Case {
        const char* name;
        int spend;
        bool spent;
        int left;
    };
    for (const Case& c : {Case{"exactly the balance", 5, true, 0}, Case{"one over", 6, false, 5},
                          Case{"nothing", 0, true, 5}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        seen.clear();
        engine::PlayerPrefs::SetInt("Currency0", 5); // the balance of an earlier run
        StartGame();
        ASSERT_EQ(Balance(0), 5);
        WatchLikeACounter(EventTypes::CurrencySpent);

        EXPECT_EQ(EventRunner::SpendCurrency(0, c.spend, false), c.spent);
        EXPECT_EQ(Balance(0), c.left);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), c.left);
        if (c.spent)
            EXPECT_THAT(seen,
                        ElementsAre("CurrencySpent " + std::to_string(c.spend) + ": balance " +
                                    std::to_string(c.left) + ", stored " + std::to_string(c.left)));
        else
            EXPECT_TRUE(seen.empty());
    }
}

TEST_F(CurrencyTest, EarningIsStoredBeforeTheCounterRuns) {
    StartGame();
    ASSERT_EQ(Balance(0), 0); // no stored key: 0
    WatchLikeACounter(EventTypes::CurrencyEarned);
    EventRunner::EarnCurrency(0, 3, false);
    EventRunner::EarnCurrency(0, 5, true);
    EXPECT_THAT(seen, ElementsAre("CurrencyEarned 3: balance 3, stored 3",
                                  "CurrencyEarned 5: balance 8, stored 8"));
}

TEST_F(CurrencyTest, APerLevelCurrencyKeepsItsEditorAmountUntilALevelHasLoadedThenDropsToZero) {
    // A second, per-level currency in the shared asset, as the editor would add it.
    auto currencies = engine->assets().Load<CurrencyManager>("data/CurrencyManager.json");
    ASSERT_TRUE(currencies);
    Currencies::Currency perLevel;
    perLevel.currencyAmount = 7;
    perLevel.resetOnLevelChange = true;
    currencies->currencies.push_back(perLevel);
    engine::PlayerPrefs::SetInt("Currency1", 40); // never read for a per-level currency

    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ManagerScene").IsValid());
    Frames(1);
    sdk->Ready(); // the hub initialises the managers now; the level loads in the next frames
    EXPECT_EQ(Balance(1), 7);
    int loads = 0;
    Bus()->Register(EventTypes::LevelLoaded,
                    Callback(Hub(), "loaded", [&loads](EventArgs*) { ++loads; }), false);
    Frames(3);
    ASSERT_EQ(loads, 1);
    EXPECT_EQ(Balance(1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency1", -1), 0);

    EventRunner::EarnCurrency(1, 4, false);
    EventRunner::EarnCurrency(0, 6, false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency1"), 4);
    EventRunner::LevelFinish();
    Frames(3);
    ASSERT_EQ(loads, 2);
    EXPECT_EQ(Balance(1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency1"), 0);
    EXPECT_EQ(Balance(0), 6); // the money stays
}

TEST_F(CurrencyTest, IdsOutsideTheListAreRefusedWithAnError) {
    engine::PlayerPrefs::SetInt("Currency0", 9);
    StartGame();
    const size_t count = Currencies().currencies.size();
    for (int id : {-1, static_cast<int>(count), 1000}) {
        SCOPED_TRACE(id);
        const std::string message =
            ": currency id " + std::to_string(id) + " is not in the currency list";
        EventRunner::EarnCurrency(id, 10, false);
        EXPECT_FALSE(EventRunner::SpendCurrency(id, 0, false)); // refused by the spend rule
        EXPECT_EQ(log.Count("CurrencyManager.EarnMoney" + message), 1u);
        EXPECT_EQ(log.Count("EventRunner.SpendCurrency" + message), 1u);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Currency" + std::to_string(id)));
        EXPECT_EQ(Currencies().GetCurrency(id, "test"), nullptr);
    }
    EXPECT_EQ(Balance(0), 9);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 9);
}

} // namespace
