// Rocks and the grinder: the win threshold, payouts and the income bonus, the money spent when
// a grinder level starts, the pull, the dissolve, the water floor and the HUD's progress bar.

#include "GrinderFixture.hpp"

#include "engine/anim/ParticleSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "game/Grinder/UpgradeScriptable.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace grindertest {
namespace {

struct ThresholdCase {
    int rocks;
    int threshold; // rocks x 89 / 100, fraction dropped
};

class GrinderThresholdTest : public GrinderTest, public testing::WithParamInterface<ThresholdCase> {};

// The level is won at the threshold, once: later rocks pay and count but raise nothing.
TEST_P(GrinderThresholdTest, WinsOnceAtTheThreshold) {
    const ThresholdCase c = GetParam();
    Rocks()->RockList.resize(static_cast<size_t>(c.rocks));
    Rocks()->OnSceneLoadComplete();
    EXPECT_EQ(Grinder()->max(), c.rocks);
    EXPECT_EQ(Grinder()->Threshold(), c.threshold);
    EXPECT_FLOAT_EQ(Bar()->maxValue, static_cast<float>(c.threshold));

    const int winner = std::max(c.threshold, 1); // with a threshold of 0 the first rock wins
    for (int i = 0; i < c.rocks; ++i) {
        Grind(Rock(i));
        ASSERT_TRUE(Until([&] { return Grinder()->counter() == i + 1; })) << "rock " << i;
        EXPECT_EQ(successes, i + 1 >= winner ? 1 : 0) << "after rock " << i + 1;
        Until([&] { return !Rock(i)->activeSelf(); }, 2.0); // dissolved before the next
    }
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(Grinder()->done());
}

INSTANTIATE_TEST_SUITE_P(Rocks, GrinderThresholdTest,
                         testing::Values(ThresholdCase{7, 6}, ThresholdCase{10, 8}, ThresholdCase{1, 0}));

// value + value x Income / 100 in whole money: a value-10 rock pays 10 at 0 % and 11 at 15 %;
// the bonus comes from three income upgrades and is gone when the level is played again.
TEST_F(GrinderTest, PayoutsFollowTheIncomeBonus) {
    EXPECT_TRUE(Bar()->gameObject()->activeSelf()); // a grinder level shows its progress bar
    EXPECT_EQ(Grinder()->Income(), 0);
    Grind(Rock(0));
    ASSERT_TRUE(Until([&] { return Grinder()->counter() == 1; }));
    for (int i = 0; i < 3; ++i) EventRunner::IncomeUpgrade();
    EXPECT_EQ(Grinder()->Income(), 15);
    Grind(Rock(1));
    ASSERT_TRUE(Until([&] { return Grinder()->counter() == 2; }));
    EXPECT_THAT(earned, testing::ElementsAre(10, 11));
    EXPECT_THAT(earnedIncrementally, testing::ElementsAre(false, false));
    EXPECT_EQ(Money(), 21);
    EXPECT_FLOAT_EQ(Bar()->maxValue, 8.f);

    RestartLevel();
    EXPECT_EQ(Grinder()->Income(), 0);
    EXPECT_EQ(Grinder()->counter(), 0);
    EventRunner::IncomeUpgrade(); // the old level's callback went with it: +5 once
    EXPECT_EQ(Grinder()->Income(), 5);
}

// A grinder level starts from nothing: the whole balance is spent in one event, 0 included.
TEST_F(GrinderTest, TheBalanceIsSpentWhenAGrinderLevelStarts) {
    for (int balance : {250, 0}) {
        SetMoney(balance);
        spent.clear();
        RestartLevel();
        EXPECT_THAT(spent, testing::ElementsAre(balance)) << "balance " << balance;
        EXPECT_EQ(Money(), 0);
    }
}

// A rock is caught once however often it enters, and its velocity is set each step toward
// the mouth: step x magnetForce x (mouth - (position + centre of mass)).
TEST_F(GrinderTest, ThePullCatchesARockOnceAndDrawsItIn) {
    GrindPull* pull = GrindPull::Find();
    ASSERT_NE(pull, nullptr);
    engine::GameObject* rock = Rock(0);
    const engine::Vector3 inZone = Mouth() + engine::Vector3(3, 0.4f, 5);
    Place(rock, inZone);
    ASSERT_TRUE(Until([&] { return !pull->caughtRigidbodies().empty(); }, 0.5));
    Place(rock, Mouth() + engine::Vector3(14, 0.4f, 5)); // out of the volume
    Frames(5);
    Place(rock, inZone);
    Frames(5);
    ASSERT_EQ(pull->caughtRigidbodies().size(), 1u);
    auto* body = rock->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(pull->caughtRigidbodies()[0].get(), body);

    Frames(1);
    const engine::Vector3 expected =
        engine::Time::fixedDeltaTime * pull->magnetForce * (pull->transform()->position() -
                                                           (body->position() + body->centerOfMass()));
    Frames(1);
    EXPECT_LT(glm::length(body->velocity() - expected), glm::length(expected) * 0.2f + 0.05f);
    ASSERT_TRUE(Until([&] { return Grinder()->counter() == 1; }, 6.0)); // drawn into the mouth
}

// The dissolve runs 0 -> 1 over 1.2 s and switches the rock off; enabled again it is whole.
TEST_F(GrinderTest, ARockDissolvesAndComesBackWhole) {
    engine::GameObject* go = Rock(3);
    RockData* rock = go->GetComponent<RockData>();
    rock->DestroyItem();
    Seconds(0.6);
    EXPECT_GT(rock->dissolve(), 0.2f);
    EXPECT_LT(rock->dissolve(), 1.f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.7);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(rock->dissolve(), 1.f);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(rock->dissolve(), 0.f);
    Seconds(1.5);
    EXPECT_TRUE(go->activeSelf()); // nothing left over from the old dissolve
}

// A character falling into the water is away for 0.5 s and comes back at its spawn place;
// only the player's character shows the Upgrade particles. A rock in the water is switched off.
TEST_F(GrinderTest, TheWaterBringsCharactersBackAndTakesRocks) {
    struct Case {
        const char* name;
        const char* spawn;
        bool particles;
    };
    for (const Case& c : {Case{"Player", "PlayerSpawn", true}, Case{"Dummy", "DummySpawn", false}}) {
        engine::GameObject* unit = Obj(c.name);
        ASSERT_NE(unit, nullptr) << c.name;
        Place(unit, engine::Vector3(30, -3.f, 30)); // off the floor, into the water
        ASSERT_TRUE(Until([&] { return !unit->activeSelf(); }, 0.5)) << c.name;
        const double gone = engine::Time::time;
        ASSERT_TRUE(Until([&] { return unit->activeSelf(); }, 1.0)) << c.name;
        EXPECT_NEAR(engine::Time::time - gone, 0.5, 0.05) << c.name;
        const engine::Vector3 spawn = Obj(c.spawn)->transform()->position();
        EXPECT_LT(glm::length(unit->transform()->position() - spawn), 0.05f) << c.name;
        auto* player = unit->GetComponent<PlayerController>();
        EXPECT_EQ(player != nullptr && player->Upgrade->isPlaying(), c.particles) << c.name;
    }
    // The player stands again where it came back: grounded, not falling.
    Seconds(1.0);
    EXPECT_FALSE(Holder()->CharacterMovement->falling());
    EXPECT_NEAR(Player()->transform()->position().y, 0.f, 0.05f);

    engine::GameObject* rock = Rock(5);
    Place(rock, engine::Vector3(30, -3.f, 30));
    EXPECT_TRUE(Until([&] { return !rock->activeSelf(); }, 0.5));
    EXPECT_EQ(Grinder()->counter(), 0);
}

// Touching the water's surface shows a splash from the pool; the splash plays, and once its
// particles have died it is back in the pool (splashes never pile up).
TEST_F(GrinderTest, TheSurfaceSplashesAndTheSplashGoesBack) {
    auto& free = Hub()->PoolingManager()->objectPools[PoolID::WaterSplash];
    const size_t before = free.size();
    Place(Rock(2), engine::Vector3(30, -1.5f, 30));
    ASSERT_TRUE(Until([&] { return free.size() < before; }, 0.5));
    engine::GameObject* splash = nullptr;
    for (auto* p : engine::ParticleSystem::Live())
        if (p->gameObject()->name().starts_with("WaterSplash")) splash = p->gameObject();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->GetComponent<engine::ParticleSystem>()->isPlaying());
    ASSERT_TRUE(Until([&] { return free.size() == before; }, 3.0));
    EXPECT_FALSE(splash->activeSelf());
}

// Key A earns 100 only with the development keys on: it also steers.
TEST_F(GrinderTest, DevelopmentKeyA) {
    auto tap = [&] {
        engine::Input::source().PressKey(engine::KeyCode::A);
        Frames(1);
        engine::Input::source().ReleaseKey(engine::KeyCode::A);
        Frames(1);
    };
    tap();
    EXPECT_EQ(Money(), 0);
    PlayerController::developmentKeysEverywhere = true;
    tap();
    PlayerController::developmentKeysEverywhere = false;
    EXPECT_EQ(Money(), 100);
    EXPECT_THAT(earned, testing::ElementsAre(100));
}

} // namespace
} // namespace grindertest

namespace grindertest {
namespace {

// The authoring operation lists the direct children of the rock parents, in order; a tool
// reaches it by name.
TEST_F(GrinderTest, SetRocksListsTheParentsChildren) {
    RockHolder* holder = Rocks();
    holder->RockList.clear();
    const engine::TypeInfo* type = engine::Registry::Get().Find("RockHolder");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(engine::CallHandler(*type, holder, "SetRocks"));
    ASSERT_EQ(holder->RockList.size(), 10u); // Rock0's child "Chip" is not a rock of its own
    for (int i = 0; i < 10; ++i) EXPECT_EQ(holder->RockList[static_cast<size_t>(i)].get(), Rock(i));
}

// A shuffled field deals the rocks out over the same places (each keeping its own height), and
// the same seed deals the same field.
TEST_F(GrinderTest, ShuffleRocksDealsTheSamePlacesAnew) {
    RockHolder* holder = Rocks();
    auto places = [&] {
        std::vector<engine::Vector3> p;
        for (const auto& rock : holder->RockList) p.push_back(rock->transform()->position());
        return p;
    };
    auto flat = [](std::vector<engine::Vector3> p) {
        std::vector<std::pair<float, float>> xz;
        for (const auto& v : p) xz.emplace_back(v.x, v.z);
        std::sort(xz.begin(), xz.end());
        return xz;
    };
    const std::vector<engine::Vector3> before = places();
    engine::Random::InitState(7);
    holder->ShuffleRocks();
    const std::vector<engine::Vector3> dealt = places();
    EXPECT_EQ(flat(dealt), flat(before));
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(dealt[i].y, before[i].y) << "rock " << i;
        moved += dealt[i].x != before[i].x || dealt[i].z != before[i].z;
    }
    EXPECT_GT(moved, 0);
    for (size_t i = 0; i < before.size(); ++i) holder->RockList[i]->transform()->SetPosition(before[i]);
    engine::Random::InitState(7);
    holder->ShuffleRocks();
    EXPECT_EQ(places(), dealt);
}

// Level faults are reported with the level and the object and change nothing: a "Rock" without
// RockData in the grinder, a character without a spawn place in the water, a short price list
// and a negative price.
TEST_F(GrinderTest, AuthoringFaultsAreReported) {
    testing_support::LogCapture log;
    engine::GameObject* bare = Obj("BareRock");
    engine::GameObject* stray = Obj("Stray");
    Grind(bare);
    Place(stray, engine::Vector3(30, -3.f, 30));
    Frames(20);
    EXPECT_TRUE(log.Contains("\"Grinder\": component \"GrinderController\": the rock \"BareRock\" has no RockData"));
    EXPECT_TRUE(log.Contains("component \"FloorDestroyer\": the character \"Stray\" has no SpawnController"));
    EXPECT_EQ(Grinder()->counter(), 0);
    EXPECT_TRUE(earned.empty());

    // A short list is filled with its last price; one with a negative price is refused whole
    // by the loader, which leaves the station with no prices (all 0) rather than a guess.
    auto prices = engine->assets().Load<UpgradeScriptable>("../tests/data/grinder/ShortPrices.json");
    ASSERT_NE(prices, nullptr);
    EXPECT_TRUE(log.Contains("ShortPrices.json: field \"Cost\": expected at least 11 prices, got 3"));
    EXPECT_EQ(prices->Cost, std::vector<int>({10, 20, 30, 30, 30, 30, 30, 30, 30, 30, 30}));
    auto negative = engine->assets().Load<UpgradeScriptable>("../tests/data/grinder/NegativePrice.json");
    ASSERT_NE(negative, nullptr);
    EXPECT_TRUE(log.Contains("NegativePrice.json: field \"Cost\": [1]: -5 is below the minimum 0"));
    EXPECT_EQ(negative->Cost, std::vector<int>(11, 0));
}

} // namespace
} // namespace grindertest

namespace grindertest {
namespace {

class GrinderThenArenaTest : public GrinderTest {
protected:
    std::vector<std::string> Levels() const override {
        return {BLOCKYARD_TEST_DATA_DIR "/grinder/GrinderTest.json", BLOCKYARD_TEST_DATA_DIR "/arena/ArenaTest.json"};
    }
};

// The progress bar shows in a grinder level and is hidden again in the arena after it.
TEST_F(GrinderThenArenaTest, TheBarStaysWithTheGrinder) {
    EXPECT_TRUE(Bar()->gameObject()->activeSelf());
    EventRunner::LevelSuccess();
    EventRunner::LevelFinish();
    for (int i = 0; i < 20 && !IsLoaded("ArenaTest"); ++i) Frames(1);
    ASSERT_TRUE(IsLoaded("ArenaTest"));
    Frames(2);
    EXPECT_FALSE(Bar()->gameObject()->activeSelf());
}

} // namespace
} // namespace grindertest
