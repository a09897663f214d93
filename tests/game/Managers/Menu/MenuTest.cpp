// The menus through the real loop: start-up, panel fades, the circular transition, the restart
// cooldown, the outcome panels and their delays, the currency counter and the badges.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/Managers/Assets/AssetManager.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/BoolArgs.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Events/IntArgs.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "game/Managers/Menu/FailPanel.hpp"
#include "game/Managers/Menu/WinPanel.hpp"
#include "game/Data/ColorType.hpp"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using Kestrun::Managers::Menu::CurrencyUI;
using Kestrun::Managers::Menu::PanelManager;
using ::testing::ElementsAre;

namespace {

class MenuTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame();
        ASSERT_NE(Menu(), nullptr);
        ASSERT_TRUE(Menu()->isInitialized);
        for (EventTypes kind : {EventTypes::LevelStart, EventTypes::LevelFinish, EventTypes::LevelRestart,
                                EventTypes::LoadSceneStart, EventTypes::LevelLoaded})
            Bus()->Register(kind, Callback(this, engine::EnumName(kind), [this, kind](EventArgs*) {
                                raised.push_back(engine::EnumName(kind));
                            }),
                            false);
    }

    MenuManager* Menu() { return engine::FindObjectOfType<MenuManager>(); }
    Menu::GamePanel* Game() { return Menu()->GamePanel(); }
    engine::CanvasGroup* GroupOf(PanelManager* panel) { return panel->canvasGroup.get(); }
    size_t Count(const std::string& kind) const { return std::count(raised.begin(), raised.end(), kind); }
    bool Shown(PanelManager* panel) {
        auto* g = GroupOf(panel);
        return g->alpha >= 1.f && g->interactable && g->blocksRaycasts;
    }
    bool Hidden(PanelManager* panel) {
        auto* g = GroupOf(panel);
        return g->alpha <= 0.f && !g->interactable && !g->blocksRaycasts;
    }
    void Click(engine::Vector2 at) {
        engine::Input::source().PointerDown(at);
        Frames(1);
        engine::Input::source().PointerUp(at);
        Frames(1);
    }
    // Plays the current level to its start (the player's tap), as the tutorial invites.
    void TapToPlay() {
        Click({540, 900});
    }
    // Past the start-up: the game panel has faded in and the loader's LoadSceneFinish has
    // opened the circle (a second after the level load began).
    void Settle() { Seconds(1.5); }
    float IrisWidth() { return Menu()->loadingPanel->looneyToons->looneyToonsTransition->rect().width; }

    std::vector<std::string> raised;
};

TEST_F(MenuTest, StartUpFadesTheGamePanelInWithTheLevelNumbersCounterAndVibrationIcon) {
    EXPECT_EQ(Game()->levelText->text(), "1");
    EXPECT_EQ(Game()->nextLevelText->text(), "2");
    Settle();
    EXPECT_TRUE(Shown(Game()));
    EXPECT_TRUE(Hidden(Menu()->FailPanel()));
    EXPECT_TRUE(Hidden(Menu()->SuccessPanel()));

    ASSERT_EQ(Game()->currencyPanels.size(), Hub()->CurrencyManager()->currencies.size());
    EXPECT_EQ(Game()->currencyPanels[0]->gameObject()->transform()->parent(), Game()->currencyParent.get());
    EXPECT_EQ(Game()->currencyPanels[0]->currencyAmountText->text(), "0");
    EXPECT_EQ(Game()->vibImage->sprite, Hub()->AssetManager()->GetSprite("VibOn"));

    // The Tap controls show their hint and the overlay until the player taps.
    EXPECT_TRUE(Game()->tutorialPanels[0]->activeSelf());
    EXPECT_TRUE(Menu()->tutorial->activeSelf());
    EXPECT_FALSE(Game()->restartButton->activeSelf());
    TapToPlay();
    EXPECT_EQ(Count("LevelStart"), 1u);
    EXPECT_FALSE(Game()->tutorialPanels[0]->activeSelf());
    EXPECT_FALSE(Menu()->tutorial->activeSelf());
    EXPECT_TRUE(Game()->restartButton->activeSelf());
    TapToPlay(); // the overlay is gone: further taps start nothing
    EXPECT_EQ(Count("LevelStart"), 1u);
}

TEST_F(MenuTest, VibrationButtonSwapsTheIconAndStoresTheSetting) {
    Settle();
    Game()->HandleVibChangeButton();
    EXPECT_EQ(Game()->vibImage->sprite, Hub()->AssetManager()->GetSprite("VibOff"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VibrationState", -1), 0);
    Game()->HandleVibChangeButton();
    EXPECT_EQ(Game()->vibImage->sprite, Hub()->AssetManager()->GetSprite("VibOn"));
}

TEST_F(MenuTest, PanelFadesRestartFromTheCurrentAlpha) {
    Settle();
    PanelManager* game = Game();
    // Already shown: interactable at once.
    game->Appear(nullptr);
    EXPECT_TRUE(Shown(game));

    // A fade-out halfway through a fade-in never makes the panel interactable.
    PanelManager* fail = Menu()->FailPanel();
    fail->Appear(nullptr);
    Seconds(fail->appearTime / 2);
    const float half = GroupOf(fail)->alpha;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    EXPECT_FALSE(GroupOf(fail)->interactable);
    fail->Disappear();
    Frames(1);
    EXPECT_LT(GroupOf(fail)->alpha, half);
    EXPECT_FALSE(GroupOf(fail)->interactable);
    Seconds(fail->disappearTime);
    EXPECT_TRUE(Hidden(fail));

    // Hidden already: non-interactable at once, alpha stays 0.
    fail->Disappear();
    EXPECT_TRUE(Hidden(fail));
}

TEST_F(MenuTest, TransitionClosesThenRaisesLevelFinishOrLevelRestartOnce) {
    Settle();
    auto* loading = Menu()->loadingPanel.get();
    const float open = IrisWidth();
    EXPECT_GT(open, 2000.f);

    struct Case {
        EventArgs* payload;
        const char* expected;
    };
    BoolArgs next(true), same(false);
    IntArgs other(1);
    for (const Case& c : {Case{&next, "LevelFinish"}, Case{&same, "LevelRestart"},
                          Case{nullptr, "LevelRestart"}, Case{&other, "LevelRestart"}}) {
        raised.clear();
        loading->Appear(c.payload);
        Seconds(loading->appearTime * 0.9);
        EXPECT_TRUE(raised.empty()) << c.expected;
        EXPECT_GT(IrisWidth(), 0.f);
        Seconds(loading->appearTime * 0.2);
        EXPECT_FLOAT_EQ(IrisWidth(), 0.f);
        EXPECT_EQ(Count(c.expected), 1u) << c.expected;
        EXPECT_EQ(Count("LevelFinish") + Count("LevelRestart"), 1u) << c.expected;
        Seconds(2); // the level reloads; the loader's LoadSceneFinish opens the circle again
        EXPECT_FLOAT_EQ(IrisWidth(), open);
        EXPECT_EQ(Count("LevelFinish") + Count("LevelRestart"), 1u) << c.expected;
    }

    // Opened before it has closed: the close is killed and raises nothing.
    raised.clear();
    loading->Appear(&next);
    Seconds(loading->appearTime / 2);
    loading->Disappear();
    Seconds(loading->appearTime + loading->disappearTime + 1);
    EXPECT_TRUE(raised.empty());
    EXPECT_FLOAT_EQ(IrisWidth(), open);
}

TEST_F(MenuTest, RestartButtonIsCooledDownFromTheClosedTransitionToTheNextLoad) {
    Settle();
    TapToPlay();
    auto* loading = Menu()->loadingPanel.get();

    Game()->HandleRestartButton();
    EXPECT_EQ(Count("LoadSceneStart"), 1u);
    Seconds(loading->appearTime / 2);
    const float halfway = IrisWidth();
    // Pressed again before the circle has closed: it starts over from where it stands.
    Game()->HandleRestartButton();
    EXPECT_EQ(Count("LoadSceneStart"), 2u);
    Frames(1);
    EXPECT_LE(IrisWidth(), halfway);
    EXPECT_GT(IrisWidth(), 0.f);

    // The cooldown lasts from the closed circle to the reloaded level: a few frames.
    for (int i = 0; i < 120 && Count("LevelRestart") == 0; ++i) Frames(1);
    ASSERT_EQ(Count("LevelRestart"), 1u);
    EXPECT_TRUE(Game()->restartCooldown);
    Game()->HandleRestartButton(); // between LevelRestart and LevelLoaded: nothing
    EXPECT_EQ(Count("LoadSceneStart"), 2u);

    Seconds(2);
    ASSERT_GE(Count("LevelLoaded"), 1u);
    EXPECT_FALSE(Game()->restartCooldown);
    Game()->HandleRestartButton();
    EXPECT_EQ(Count("LoadSceneStart"), 3u);
}

TEST_F(MenuTest, OnlyTheFirstOutcomeOfALevelShowsItsPanelAfterTheSettingsDelay) {
    Settle();
    TapToPlay();
    const float delay = Hub()->EditorGameSettings()->successPanelAppearTime;
    ASSERT_GT(delay, 0.2f);

    EventRunner::LevelSuccess();
    EventRunner::LevelFail();
    EXPECT_EQ(log.Count("Success"), 1u);
    EXPECT_EQ(log.Count("Fail"), 1u);
    EXPECT_TRUE(Menu()->youWin);
    EXPECT_FALSE(Menu()->gameOver);
    EXPECT_FALSE(Game()->restartButton->activeSelf());

    Seconds(delay - 0.1);
    EXPECT_TRUE(Hidden(Menu()->SuccessPanel()));
    EXPECT_TRUE(Shown(Game()));
    Seconds(0.2 + Menu()->SuccessPanel()->appearTime);
    EXPECT_TRUE(Shown(Menu()->SuccessPanel()));
    EXPECT_TRUE(Hidden(Menu()->FailPanel()));
    EXPECT_TRUE(Hidden(Game()));

    // The leaderboard comes to the centre with its backdrop, larger.
    Seconds(1);
    auto* board = Menu()->LeaderBoard->transform();
    EXPECT_NEAR(glm::distance(board->position(), Menu()->Center->position()), 0.f, 0.5f);
    EXPECT_NEAR(board->localScale().x, 1.4f, 1e-4f);
    EXPECT_TRUE(Menu()->LeaderBoard->GetComponent<engine::Image>()->enabled());

    // Next: the panel fades, the circle closes, the next level loads with its numbers, and the
    // game panel is back 0.5 s after LevelFinish; the leaderboard goes back to its anchor.
    static_cast<Menu::WinPanel*>(Menu()->SuccessPanel())->HandleNextLevel();
    for (auto& slider : Menu()->LeaderSliders)
        EXPECT_EQ(slider->transform()->GetChild(0)->GetComponent<engine::Text>()->text(), "");
    for (int i = 0; i < 120 && Count("LevelFinish") == 0; ++i) Frames(1);
    ASSERT_EQ(Count("LevelFinish"), 1u);
    EXPECT_FALSE(Menu()->tutorial->activeSelf());
    Seconds(0.45);
    EXPECT_TRUE(Hidden(Game())); // not yet: the panels come back 0.5 s after LevelFinish
    Seconds(0.2 + Game()->appearTime);
    EXPECT_TRUE(Shown(Game()));
    EXPECT_TRUE(Hidden(Menu()->SuccessPanel()));
    EXPECT_TRUE(Menu()->tutorial->activeSelf());
    EXPECT_EQ(Game()->levelText->text(), "2");
    EXPECT_EQ(Game()->nextLevelText->text(), "3");
    EXPECT_NEAR(glm::distance(board->position(), Menu()->anchorpos->position()), 0.f, 0.5f);
    EXPECT_NEAR(board->localScale().x, 1.2f, 1e-4f);
    EXPECT_FALSE(Menu()->LeaderBoard->GetComponent<engine::Image>()->enabled());

    // A new level has its own outcome.
    TapToPlay();
    EXPECT_FALSE(Menu()->youWin);
    EventRunner::LevelFail();
    EXPECT_TRUE(Menu()->gameOver);
    Seconds(Hub()->EditorGameSettings()->failPanelAppearTime + Menu()->FailPanel()->appearTime + 0.1);
    EXPECT_TRUE(Shown(Menu()->FailPanel()));
    EXPECT_TRUE(Hidden(Menu()->SuccessPanel()));
}

TEST_F(MenuTest, LevelNumbersFollowTheStoredCount) {
    engine::PlayerPrefs::SetInt("Level", 3);
    EventRunner::LevelRestart();
    Seconds(2);
    EXPECT_EQ(Game()->levelText->text(), "4");
    EXPECT_EQ(Game()->nextLevelText->text(), "5");
}

TEST_F(MenuTest, WithoutATapToWaitForNoTutorialIsShownAfterALevelChange) {
    Hub()->EditorGameSettings()->controllerType = ControllerType::None;
    EventRunner::LevelStart();
    EventRunner::LevelRestart();
    Seconds(2);
    EXPECT_FALSE(Menu()->tutorial->activeSelf());
}

TEST_F(MenuTest, IncrementalEarningCountsUpToTheBalanceInAboutHalfASecond) {
    Settle();
    CurrencyUI* counter = Game()->currencyPanels[0].get();
    counter->currencyAnimator->ClearStateHistory();
    EventRunner::EarnCurrency(0, 1000, true);
    EXPECT_EQ(counter->currencyAmountText->text(), "0"); // the first step keeps the amount
    Seconds(0.25);
    const int midway = counter->shownAmount();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    Seconds(0.3);
    EXPECT_EQ(counter->currencyAmountText->text(), "1000");
    const auto& states = counter->currencyAnimator->stateHistory();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), "Earn");
    EXPECT_NE(std::find(states.begin(), states.end(), "Empty"), states.end());

    // Spending without the flag sets the balance at once; a currency outside the list is
    // refused with an error and changes no counter.
    EXPECT_TRUE(EventRunner::SpendCurrency(0, 400, false));
    EXPECT_EQ(counter->currencyAmountText->text(), "600");
    EXPECT_EQ(counter->currencyAnimator->currentStateName(), "Spend");
    EventRunner::EarnCurrency(7, 5, false);
    EXPECT_TRUE(log.Contains("currency id 7"));
    EXPECT_EQ(counter->currencyAmountText->text(), "600");
}

TEST_F(MenuTest, PurchaseBadgeShowsForOneSecondEachTime) {
    auto& badges = Menu()->CurrencyStatus;
    Menu()->ActivateCurrencyStatus(0);
    EXPECT_TRUE(badges[0]->activeSelf());
    Settle();
    Menu()->ActivateCurrencyStatus(1);
    EXPECT_FALSE(badges[0]->activeSelf());
    EXPECT_TRUE(badges[1]->activeSelf());
    Seconds(0.9); // past the first badge's second: the newer one is still shown
    EXPECT_TRUE(badges[1]->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(badges[1]->activeSelf());

    Menu()->ActivateCurrencyStatus(5);
    EXPECT_TRUE(log.Contains("no status badge 5"));
}

} // namespace

namespace {

TEST_F(MenuTest, LeaderBoardFillsEachTeamSlotAndMovesItsChartToItsRank) {
    Settle();
    // Team slots: Orange 0, Green 1, Purple 2, Blue 3; holes leader first.
    Menu()->UpdateLeaderBoard({{ColorType::Blue, 30}, {ColorType::Orange, 20}, {ColorType::Green, 10},
                               {ColorType::Purple, 0}});
    Seconds(0.6);
    struct Slot {
        size_t slot;
        const char* total;
        size_t rank;
    };
    for (const Slot& s : {Slot{3, "30", 0}, Slot{0, "20", 1}, Slot{1, "10", 2}, Slot{2, "0", 3}}) {
        auto* slider = Menu()->LeaderSliders[s.slot].get();
        EXPECT_FLOAT_EQ(slider->maxValue(), 30.f);
        EXPECT_EQ(slider->value(), std::stof(s.total));
        EXPECT_EQ(slider->transform()->GetChild(0)->GetComponent<engine::Text>()->text(), s.total);
        EXPECT_NEAR(glm::distance(Menu()->PlayerCharts[s.slot]->localPosition(),
                                  Menu()->LeaderPos[s.rank]->localPosition()),
                    0.f, 0.01f)
            << "slot " << s.slot;
    }

    // A leader with nothing yet: every slider's maximum and value are 0.
    Menu()->UpdateLeaderBoard({{ColorType::Green, 0}, {ColorType::Orange, 0}});
    for (auto& slider : Menu()->LeaderSliders) EXPECT_EQ(slider->maxValue(), 0.f);
    EXPECT_EQ(Menu()->LeaderSliders[1]->value(), 0.f);
}

} // namespace
