// Upgrade stations (purchase and refusal, the cooldown that runs only on the pad, the end of
// the price list, what Scale and Speed give the player), the flying money and coins.

#include "GrinderFixture.hpp"

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "game/Grinder/MoveMoney.hpp"
#include "game/Managers/Currencies/CurrencyElement.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

#include <gmock/gmock.h>

namespace grindertest {
namespace {

class UpgradeTest : public GrinderTest {
protected:
    void StepOn(UpgradeController* station) {
        Place(Player(), station->transform()->position());
    }
    void StepOff() { Place(Player(), engine::Vector3(0, 0, 8)); }
    // A copy of the purchase effect, 1 above the floor.
    engine::GameObject* MoneyEffect() {
        return engine::Instantiate(engine->assets().LoadPrefab("prefabs/Grinder/Money.json"),
                                   engine::Vector3(0, 1, 0), engine::Quaternion(1, 0, 0, 0));
    }
    static engine::GameObject* Badge(int i) {
        auto* menu = engine::FindObjectOfType<MenuManager>();
        return menu->CurrencyStatus[static_cast<size_t>(i)].get();
    }
};

struct PriceCase {
    int below; // the balance is the price minus this
    bool bought;
};

class StationPriceTest : public UpgradeTest, public testing::WithParamInterface<PriceCase> {};

// A balance equal to the price buys; one less is refused with the badge and a 1 s cooldown.
TEST_P(StationPriceTest, BuysAtThePrice) {
    const PriceCase c = GetParam();
    UpgradeController* station = Station("IncomeStation");
    const int price = station->Price();
    ASSERT_GT(price, 0);
    SetMoney(price - c.below);
    spent.clear();
    StepOn(station);
    ASSERT_TRUE(Until([&] { return station->cd() > 0.f; }, 0.5));
    if (c.bought) {
        EXPECT_EQ(Money(), 0);
        EXPECT_THAT(spent, testing::ElementsAre(price));
        EXPECT_EQ(station->upgradeCount(), 1);
        EXPECT_EQ(station->LevelText->text(), "Level 1");
        EXPECT_EQ(Grinder()->Income(), 5);
        EXPECT_GT(station->cd(), 1.5f); // 2 s after a purchase
        EXPECT_TRUE(Badge(1)->activeSelf());
        EXPECT_TRUE(Holder()->playerController->Upgrade->isPlaying());
        Frames(2);
        EXPECT_EQ(station->Cost->text(), std::to_string(station->upgradeScriptable->Cost[1]));
        EXPECT_EQ(station->IncomePanel->text(), "% 5$");
    } else {
        EXPECT_EQ(Money(), price - 1);
        EXPECT_TRUE(spent.empty());
        EXPECT_EQ(station->upgradeCount(), 0);
        EXPECT_EQ(Grinder()->Income(), 0);
        EXPECT_LE(station->cd(), 1.f); // 1 s after a refusal
        EXPECT_GT(station->cd(), 0.5f);
        EXPECT_TRUE(Badge(0)->activeSelf());
    }
    StepOff();
    Seconds(1.1);
    EXPECT_FALSE(Badge(0)->activeSelf());
    EXPECT_FALSE(Badge(1)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Balance, StationPriceTest,
                         testing::Values(PriceCase{0, true}, PriceCase{1, false}));

// The cooldown counts down only while the player stands on the pad.
TEST_F(UpgradeTest, TheCooldownWaitsOffThePad) {
    UpgradeController* station = Station("ScaleStation");
    StepOn(station); // no money: refused, 1 s
    ASSERT_TRUE(Until([&] { return station->cd() > 0.f; }, 0.5));
    Seconds(0.5);
    StepOff();
    Frames(3);
    const float left = station->cd();
    EXPECT_NEAR(left, 0.5f, 0.1f);
    Seconds(3.0);
    EXPECT_FLOAT_EQ(station->cd(), left);
    SetMoney(1000);
    StepOn(station);
    Seconds(left - 0.15);
    EXPECT_EQ(station->upgradeCount(), 0); // still cooling
    Seconds(0.3);
    EXPECT_EQ(station->upgradeCount(), 1);
}

// Ten levels, then "MAX UPGRADE" and nothing more; Scale and Speed go to the player's colour.
TEST_F(UpgradeTest, TenLevelsForThePlayersColour) {
    for (const char* name : {"ScaleStation", "SpeedStation"}) {
        UpgradeController* station = Station(name);
        SetMoney(100000);
        const float speedBefore = Holder()->CharacterMovement->speed;
        StepOn(station);
        ASSERT_TRUE(Until([&] { return station->upgradeCount() == 10; }, 22.0)) << name;
        EXPECT_EQ(station->Cost->text(), std::to_string(station->upgradeScriptable->Cost[10]));
        const int balance = Money();
        spent.clear();
        ASSERT_TRUE(Until([&] { return station->max(); }, 2.5)) << name;
        Seconds(0.5);
        EXPECT_EQ(station->Cost->text(), "MAX UPGRADE");
        EXPECT_EQ(Money(), balance);
        EXPECT_TRUE(spent.empty());
        EXPECT_EQ(station->upgradeCount(), 10);
        if (std::string(name) == "SpeedStation") {
            EXPECT_NEAR(Holder()->CharacterMovement->speed, speedBefore + 1.5f, 1e-3f);
        }
        StepOff();
        Frames(2);
    }
    EXPECT_EQ(scaleFor, std::vector<ColorType>(10, ColorType::Purple));
    EXPECT_EQ(speedFor, std::vector<ColorType>(10, ColorType::Purple));
    EXPECT_GT(Holder()->playerController->count, 0.05f + 0.3f); // grown at every purchase
}

// The purchase effect: grows over wait + 0.2 s, reaches MovePos1 at 0.5 s, is destroyed
// wait x 0.5 + 0.2 s into its second leg.
TEST_F(UpgradeTest, MoneyFliesInTwoStages) {
    engine::GameObject* money = MoneyEffect();
    ASSERT_NE(money, nullptr);
    engine::Ref<engine::GameObject> ref(money);
    auto* flight = money->GetComponent<::MoveMoney>();
    const engine::Vector3 scale = money->transform()->localScale();
    flight->MovePos1 = engine::Vector3(0, 3, 0);
    flight->MovePos2 = engine::Vector3(5, 0, 0);
    flight->Move(1.f);
    Frames(30); // 0.5 s
    EXPECT_LT(glm::length(money->transform()->position() - flight->MovePos1), 0.05f);
    Frames(36); // 1.1 s
    ASSERT_TRUE(ref);
    EXPECT_GT(money->transform()->localScale().x, scale.x * 1.8f);
    EXPECT_GT(glm::length(money->transform()->position() - flight->MovePos2), 0.5f);
    Frames(9); // 1.25 s
    EXPECT_FALSE(ref); // destroyed at 1.2 s, short of MovePos2
}

// A station's kept copy lands the same way but is switched off, not destroyed, and flies again
// from its prefab's scale.
TEST_F(UpgradeTest, KeptMoneyIsSwitchedOffAndFliesAgain) {
    engine::GameObject* money = MoneyEffect();
    ASSERT_NE(money, nullptr);
    engine::Ref<engine::GameObject> ref(money);
    auto* flight = money->GetComponent<::MoveMoney>();
    const engine::Vector3 scale = money->transform()->localScale();
    flight->keepAfterFlight = true;
    flight->MovePos1 = engine::Vector3(0, 3, 0);
    flight->MovePos2 = engine::Vector3(5, 0, 0);
    for (int flightNo = 0; flightNo < 2; ++flightNo) {
        money->SetActive(true);
        money->transform()->SetLocalScale(scale);
        flight->Move(1.f);
        Frames(66); // 1.1 s
        ASSERT_TRUE(ref);
        EXPECT_TRUE(money->activeSelf());
        EXPECT_GT(money->transform()->localScale().x, scale.x * 1.8f) << flightNo;
        Frames(9); // 1.25 s
        ASSERT_TRUE(ref) << flightNo;
        EXPECT_FALSE(money->activeSelf()) << flightNo;
        EXPECT_FALSE(engine::Tweens::IsTweening(money->transform())) << flightNo;
    }
}

// Two colliders touching a coin: it flies once, pays 7 at 1.4 s counting up and switches off;
// the icon reaches the counter and is switched off at 1.5 s.
TEST_F(UpgradeTest, ACoinPaysOnce) {
    engine::GameObject* coin = Obj("Coin");
    auto* element = coin->GetComponent<Currencies::CurrencyElement>();
    auto& icons = Hub()->PoolingManager()->objectPools[PoolID::Currency];
    const size_t freeIcons = icons.size();
    Place(Player(), coin->transform()->position() - engine::Vector3(0, 0.5f, 0));
    Place(Rock(4), coin->transform()->position());
    ASSERT_TRUE(Until([&] { return element->collected(); }, 0.3));
    const double touched = engine::Time::time;
    EXPECT_EQ(icons.size(), freeIcons - 1);
    EXPECT_TRUE(coin->activeSelf());
    ASSERT_TRUE(Until([&] { return !coin->activeSelf(); }, 2.0));
    EXPECT_NEAR(engine::Time::time - touched, 1.4, 0.04);
    EXPECT_THAT(earned, testing::ElementsAre(7));
    EXPECT_THAT(earnedIncrementally, testing::ElementsAre(true));
    EXPECT_EQ(Money(), 7);
    EXPECT_EQ(icons.size(), freeIcons - 1); // still flying
    ASSERT_TRUE(Until([&] { return icons.size() == freeIcons; }, 0.5));
    EXPECT_NEAR(engine::Time::time - touched, 1.5, 0.04);
    Seconds(1.0);
    EXPECT_THAT(earned, testing::ElementsAre(7));
}

} // namespace
} // namespace grindertest
