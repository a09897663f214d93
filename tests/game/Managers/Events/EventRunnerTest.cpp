// The raisers over the running game's bus.

#include "game/Managers/Events/EventRunner.hpp"
#include "GameTestSupport.hpp"
#include "game/Managers/Events/CurrencyArgs.hpp"
#include "game/Managers/Events/IntArgs.hpp"
#include "game/Managers/Events/UnitArgs.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

// Raises events through EventRunner in the running game and checks what arrives on its bus. A test
// starts the game first, because the bus belongs to the hub, then records payloads as text and
// compares them in order; the last test leaves the bus out on purpose. The recorders are
// registered on the hub as auto-removed, so a level end would drop them.
class EventRunnerTest : public gametest::GameTest {
protected:
    void Record(EventTypes kind, const std::string& key, std::function<void(EventArgs*)> fn) {
        Bus()->Register(kind, Callback(Hub(), key, std::move(fn)), true);
    }
    std::vector<std::string> seen;
};

TEST_F(EventRunnerTest, LevelStartCarriesTheStoredCount) {
    StartGame();
    Record(EventTypes::LevelStart, "start",
           [&](EventArgs* a) { seen.push_back(std::to_string(static_cast<IntArgs*>(a)->value)); });
    EventRunner::LevelStart();
    // Three successes raise the stored count from 0 to 3. LevelSuccess is not one of the events
    // that remove callbacks, so the recorder still hears the second start.
    for (int i = 0; i < 3; ++i)
        EventRunner::LevelSuccess();
    EventRunner::LevelStart();
    EXPECT_THAT(seen, ElementsAre("0", "3"));
}

TEST_F(EventRunnerTest, PayloadsAndTheSpendRule) {
    StartGame();
    Record(EventTypes::UpgradeScale, "scale", [&](EventArgs* a) {
        seen.push_back(std::string("scale ") + engine::EnumName(static_cast<UnitArgs*>(a)->value));
    });
    Record(EventTypes::CurrencySpent, "spent", [&](EventArgs* a) {
        auto* c = static_cast<CurrencyArgs*>(a);
        seen.push_back("spent " + std::to_string(c->currencyId) + " " +
                       std::to_string(c->changeAmount) + (c->addIncrementally ? " counting" : ""));
    });
    EventRunner::ScaleUpgrade(ColorType::Green);
    EventRunner::EarnCurrency(0, 5, false);
    EXPECT_FALSE(EventRunner::SpendCurrency(0, 6, false)); // short: nothing raised
    EXPECT_TRUE(EventRunner::SpendCurrency(0, 5, true));   // exactly the balance
    EXPECT_TRUE(EventRunner::SpendCurrency(0, 0, false));  // nothing to pay, nothing left
    // The amount is 0, which an existing currency can pay even with an empty balance, so the
    // refusal comes from the id alone.
    EXPECT_FALSE(EventRunner::SpendCurrency(7, 0, false)); // no such currency
    EXPECT_TRUE(log.Contains("EventRunner.SpendCurrency"));
    EXPECT_THAT(seen, ElementsAre("scale Green", "spent 0 5 counting", "spent 0 0"));
}

TEST_F(EventRunnerTest, StationaryReachesOnlyTheStationaryChain) {
    StartGame();
    Vector3Args pointer(1.f, 2.f, 3.f);
    EventArgs* received = nullptr;
    Record(EventTypes::OnStationary, "table", [&](EventArgs*) { seen.push_back("table"); });
    EventRunner::Stationary(&pointer); // empty stationary chain: nothing
    Bus()->RegisterOnStationary(Callback(Hub(), "chain", [&](EventArgs* a) { received = a; }),
                                true);
    // The chain receives the caller's own object, not a copy, hence the comparison by address
    // below.
    EventRunner::Stationary(&pointer);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(received, &pointer);

    const engine::Vector3& last = pointer.ToVector();
    // Reset clears the stored components, and the next ToVector call reports zeros; the earlier
    // result is checked before that call is made.
    pointer.Reset();
    EXPECT_EQ(last, engine::Vector3(1, 2, 3)); // Reset keeps the last ToVector result
    EXPECT_EQ(pointer.ToVector(), engine::Vector3(0, 0, 0));
}

TEST_F(EventRunnerTest, RaisingBeforeTheBusExistsIsReportedNotFatal) {
    // The scene alone is loaded, without StartGame, so the hub exists before its managers do. The
    // spend of 0 would succeed in a started game; here it returns false.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ManagerScene").IsValid());
    EventRunner::LevelFail();
    EXPECT_FALSE(EventRunner::SpendCurrency(0, 0, false));
    EXPECT_TRUE(log.Contains("EventRunner: LevelFail raised before the hub created the event bus"));
}

} // namespace
