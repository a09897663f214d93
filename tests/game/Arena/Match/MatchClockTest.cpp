// The match record alone (one SceneHolder and four holes from inline JSON, a stand-in hub): the
// clock label, the outcome at the clock's end and at 500 for the player's colour and without a
// player, one outcome per level, the ranking, and what it pushes to the HUD.

#include "ComponentTestSupport.hpp"
#include "engine/core/Time.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "Arena/Holes/HoleStanding.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <gmock/gmock.h>

#include <optional>

using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::EventRunner;
using ::testing::ElementsAre;

namespace {

const char* kMatch = R"([
  {"id": "holder", "name": "Match", "components": [{"type": "SceneHolder", "fields": {
     "startTime": 120,
     "HoleScales": [{"ref": "orange"}, {"ref": "purple"}, {"ref": "green"}, {"ref": "blue"}]}}]},
  {"id": "orange", "prefab": "prefabs/Arena/Hole.json", "name": "HoleOrange",
   "transform": {"position": [-9, 0, 0]},
   "overrides": [{"component": "BallDetector", "fields": {"_colorType": "Orange"}}]},
  {"id": "purple", "prefab": "prefabs/Arena/Hole.json", "name": "HolePurple",
   "transform": {"position": [-3, 0, 0]},
   "overrides": [{"component": "BallDetector", "fields": {"_colorType": "Purple"}}]},
  {"id": "green", "prefab": "prefabs/Arena/Hole.json", "name": "HoleGreen",
   "transform": {"position": [3, 0, 0]},
   "overrides": [{"component": "BallDetector", "fields": {"_colorType": "Green"}}]},
  {"id": "blue", "prefab": "prefabs/Arena/Hole.json", "name": "HoleBlue",
   "transform": {"position": [9, 0, 0]},
   "overrides": [{"component": "BallDetector", "fields": {"_colorType": "Blue"}}]}
])";

class MatchClockTest : public gametest::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Build(kMatch);
        holder = Get<SceneHolder>("Match");
        ASSERT_NE(holder, nullptr);
        // Each outcome with the clock label it came at.
        for (auto [kind, word] : {std::pair{EventTypes::LevelSuccess, "Success"},
                                  std::pair{EventTypes::LevelFail, "Fail"}})
            Bus().Register(kind,
                           Callback(hub, std::string("match.") + word,
                                    [this, w = std::string(word)](EventArgs*) {
                                        outcomes.push_back(w + " " + Clock());
                                    }),
                           false);
        Frames(1);
    }
    std::string Clock() const { return hud.clock; }
    BallDetector* Hole(const std::string& name) { return Get<BallDetector>(name); }

    // Plays for `color`; without a colour the level has no player controller.
    void Player(std::optional<ColorType> color) {
        if (!color)
            return;
        auto* go = engine::GameObject::Create("Player");
        auto* pc = go->AddComponent<PlayerController>();
        pc->_colorType = *color;
        holder->playerController = pc;
    }
    // Gives the hole of `color` `total` blocks and has it ranked first.
    void Lead(ColorType color, int total) {
        for (auto& h : holder->HoleScales)
            if (h->_colorType == color)
                holetest::SetTotal(h, total);
        holder->CheckSizes();
        ASSERT_EQ(holder->HoleScales[0]->_colorType, color);
    }
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (auto& h : holder->HoleScales)
            out.push_back(h->name());
        return out;
    }

    SceneHolder* holder = nullptr;
    std::vector<std::string> outcomes;
};

TEST_F(MatchClockTest, TheHudGetsTheFirstStandingsAtTheStartAndEachRanking) {
    using Kestrun::Managers::Menu::HoleStanding;
    ASSERT_EQ(hud.standings.size(), 1u); // pushed by the holder's Start, holes as authored
    auto colours = [](const std::vector<HoleStanding>& s) {
        std::vector<ColorType> out;
        for (const auto& h : s)
            out.push_back(h.color);
        return out;
    };
    EXPECT_THAT(colours(hud.standings[0]),
                ElementsAre(ColorType::Orange, ColorType::Purple, ColorType::Green, ColorType::Blue));
    Lead(ColorType::Blue, 12);
    ASSERT_EQ(hud.standings.size(), 2u);
    EXPECT_EQ(hud.standings[1].front().color, ColorType::Blue);
    EXPECT_EQ(hud.standings[1].front().total, 12);
    EXPECT_EQ(hud.standings[1].back().total, 0);
    EXPECT_TRUE(raised.empty()) << "the ranking raises nothing";
}

struct ClockEndCase {
    std::optional<ColorType> player;
    ColorType leader;
    const char* outcome;
};

// Readable, stable test names: the player, the leader and what is expected.
void PrintTo(const ClockEndCase& c, std::ostream* os) {
    *os << "player " << (c.player ? int(*c.player) : -1) << ", leader " << int(c.leader) << ": "
        << c.outcome;
}

class ClockEnd : public MatchClockTest, public ::testing::WithParamInterface<ClockEndCase> {};

TEST_P(ClockEnd, TheLabelCountsDownAndTheFinalTickDecides) {
    Player(GetParam().player);
    Lead(GetParam().leader, 7);
    holder->GameStarted();
    EXPECT_EQ(Clock(), "02:00");
    // Looked at half-way between ticks.
    const std::vector<std::pair<double, const char*>> labels = {
        {0.5, "02:00"}, {1.0, "01:59"}, {1.0, "01:58"}, {57.0, "01:01"},
        {1.0, "01:00"}, {1.0, "00:59"}, {58.0, "00:01"}};
    for (auto [seconds, label] : labels) {
        Seconds(seconds);
        EXPECT_EQ(Clock(), label);
    }
    EXPECT_TRUE(outcomes.empty());
    Seconds(1.0);
    // The final tick decides first, then writes its label.
    EXPECT_THAT(outcomes, ElementsAre(std::string(GetParam().outcome) + " 00:01"));
    EXPECT_EQ(Clock(), "00:00");
    Seconds(3.0);
    EXPECT_EQ(outcomes.size(), 1u); // the clock has stopped
    EXPECT_EQ(Clock(), "00:00");
}

INSTANTIATE_TEST_SUITE_P(
    LeaderAndPlayer, ClockEnd,
    ::testing::Values(
        ClockEndCase{std::nullopt, ColorType::Green, "Success"}, // no player: Green wins
        ClockEndCase{std::nullopt, ColorType::Orange, "Fail"},
        ClockEndCase{ColorType::Orange, ColorType::Orange, "Success"}, // the player leads
        ClockEndCase{ColorType::Orange, ColorType::Green, "Fail"},     // another leads
        ClockEndCase{ColorType::Purple, ColorType::Purple, "Success"},
        ClockEndCase{ColorType::Purple, ColorType::Blue, "Fail"}));

TEST_F(MatchClockTest, TheClockEndRanksTheHolesAtThatTick) {
    // The hole ranked last at the start plays for the player; it scores once and nobody grows,
    // so nothing ranks the holes again before the clock's end.
    const ColorType mine = holder->HoleScales.back()->_colorType;
    ASSERT_NE(holder->HoleScales.front()->_colorType, mine);
    Player(mine);
    holder->GameStarted();
    Seconds(0.5);
    holetest::SetTotal(holder->HoleScales.back(), 1);
    Seconds(120.0);
    EXPECT_THAT(outcomes, ElementsAre("Success 00:01"));
    EXPECT_EQ(holder->HoleScales.front()->_colorType, mine);
}

struct EarlyEndCase {
    std::optional<ColorType> player;
    ColorType leader;
    int total;
    const char* outcome; // null: nothing happens
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) {
    *os << "player " << (c.player ? int(*c.player) : -1) << ", leader " << int(c.leader) << " at "
        << c.total << ": " << (c.outcome ? c.outcome : "nothing");
}

class EarlyEnd : public MatchClockTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(EarlyEnd, AtTheNextTickAfterTheLeaderReaches500) {
    Player(GetParam().player);
    holder->GameStarted();
    Seconds(0.5);
    Lead(GetParam().leader, GetParam().total);
    EXPECT_TRUE(outcomes.empty()); // never at the moment of the count
    Seconds(1.0);
    if (GetParam().outcome)
        EXPECT_THAT(outcomes, ElementsAre(std::string(GetParam().outcome) + " 01:59"));
    else
        EXPECT_TRUE(outcomes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    LeaderAndPlayer, EarlyEnd,
    ::testing::Values(
        EarlyEndCase{std::nullopt, ColorType::Orange, 500, "Success"}, // no player: Orange wins
        EarlyEndCase{std::nullopt, ColorType::Green, 500, "Fail"},
        EarlyEndCase{std::nullopt, ColorType::Orange, 499, nullptr},
        EarlyEndCase{ColorType::Orange, ColorType::Orange, 500, "Success"},
        EarlyEndCase{ColorType::Orange, ColorType::Blue, 501, "Fail"},
        EarlyEndCase{ColorType::Green, ColorType::Green, 500, "Success"}, // the player leads
        EarlyEndCase{ColorType::Green, ColorType::Orange, 500, "Fail"}));

TEST_F(MatchClockTest, OnlyTheHoleAtTheHeadOfTheLastRankingEndsTheMatchEarly) {
    holder->GameStarted();
    Seconds(0.5);
    BallDetector* green = Hole("HoleGreen");
    holetest::SetTotal(green, 600); // no growth has completed since: Orange is still first
    Seconds(3.0);
    EXPECT_TRUE(outcomes.empty());
    holder->CheckSizes();
    EXPECT_EQ(holder->HoleScales[0].get(), green);
    EXPECT_TRUE(outcomes.empty());
    Seconds(1.0);
    EXPECT_THAT(outcomes, ElementsAre("Fail 01:56"));
}

TEST_F(MatchClockTest, OneOutcomePerLevel) {
    // After an early end the clock runs on to 00:00 and decides nothing more, though the end
    // rule would now name another result.
    holder->GameStarted();
    Seconds(0.5);
    Lead(ColorType::Orange, 500);
    Seconds(1.0);
    ASSERT_THAT(outcomes, ElementsAre("Success 01:59"));
    Lead(ColorType::Green, 900);
    Seconds(119.5);
    EXPECT_EQ(Clock(), "00:00");
    EXPECT_THAT(outcomes, ElementsAre("Success 01:59"));
}

TEST_F(MatchClockTest, AnOutcomeFromElsewhereInTheLevelIsTheLevelsOne) {
    holder->GameStarted();
    Seconds(10.5);
    EventRunner::LevelFail(); // the test key L, or the grinder's success
    Lead(ColorType::Orange, 500);
    Seconds(111.0);
    EXPECT_EQ(Clock(), "00:00");
    EXPECT_THAT(outcomes, ElementsAre("Fail 01:50"));
}

TEST_F(MatchClockTest, RankingIsAnExchangeSortLargestFirst) {
    struct Case {
        std::vector<int> totals;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {{10, 30, 30, 20}, {"HolePurple", "HoleGreen", "HoleBlue", "HoleOrange"}},
        {{5, 5, 7},
         {"HoleGreen", "HolePurple", "HoleOrange"}}, // equal totals never swap, yet not stable
        {{0, 0, 0, 0}, {"HoleOrange", "HolePurple", "HoleGreen", "HoleBlue"}},
    };
    const std::vector<engine::Ref<BallDetector>> editorOrder = holder->HoleScales;
    for (const Case& c : cases) {
        holder->HoleScales.assign(editorOrder.begin(), editorOrder.begin() + c.totals.size());
        for (size_t i = 0; i < c.totals.size(); ++i)
            holetest::SetTotal(holder->HoleScales[i], c.totals[i]);
        holder->CheckSizes();
        EXPECT_EQ(Order(), c.order);
    }
}

} // namespace
