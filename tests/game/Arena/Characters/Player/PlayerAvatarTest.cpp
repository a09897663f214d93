// The avatar's growth, its label and the development keys, on a shipped arena.

#include "PlayerFixture.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/Arena/Cameras/Billboard.hpp"
#include "Arena/Holes/HoleStanding.hpp"
#include "game/Managers/Events/EventRunner.hpp"

#include <gmock/gmock.h>

using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::EventRunner;

namespace {

class PlayerAvatarTest : public playertest::ArenaTest {
protected:
    BallDetector* Hole(ColorType c) {
        for (auto& h : SceneHolder::Find()->HoleScales)
            if (h->_colorType == c) return h.get();
        return nullptr;
    }
    ColorType Leader() { return SceneHolder::Find()->HoleScales[0]->_colorType; }
};

TEST_F(PlayerAvatarTest, GrowthForItsColourThenOneReRanking) {
    StartArena();
    Seconds(0.6); // the appearing tween is over
    PlayerController* p = Avatar();
    const float start = p->count;
    ASSERT_GT(start, 0.f);
    engine::Haptics::ResetCount();

    EventRunner::ScaleUpgrade(ColorType::Green); // another colour: the player does nothing
    Seconds(0.6);
    EXPECT_EQ(engine::Haptics::count(), 0);
    EXPECT_FLOAT_EQ(p->count, start);

    // The editor's order puts Orange last; give it the most blocks so a ranking puts it first.
    holetest::SetTotal(Hole(ColorType::Orange), 7);
    ASSERT_NE(Leader(), ColorType::Orange);

    EventRunner::ScaleUpgrade(ColorType::Orange);
    EXPECT_EQ(engine::Haptics::count(engine::HapticKind::Medium), 1);
    EXPECT_EQ(p->ScaleAC->speed, 0.f);
    Seconds(0.25);
    EXPECT_GT(p->count, start);
    EXPECT_LT(p->count, start + 0.042f + 1e-5f);
    EXPECT_NE(Leader(), ColorType::Orange) << "ranked before the growth ended";
    Seconds(0.3);
    EXPECT_NEAR(p->count, start + 0.042f, 1e-5f);
    EXPECT_NEAR(p->ScaleAC->normalizedTime(), p->count, 1e-5f);
    EXPECT_EQ(Leader(), ColorType::Orange);

    // Two growths 0.1 s apart run side by side, each towards its own start + 0.042.
    const float before = p->count;
    EventRunner::ScaleUpgrade(ColorType::Orange);
    Seconds(0.1);
    const float second = p->count;
    EventRunner::ScaleUpgrade(ColorType::Orange);
    Seconds(0.7);
    EXPECT_EQ(engine::Haptics::count(engine::HapticKind::Medium), 3);
    EXPECT_NEAR(p->count, second + 0.042f, 1e-5f);
    EXPECT_GT(p->count, before + 0.042f);
}

TEST_F(PlayerAvatarTest, ReEnablingTheCharacterGrowsItFromNothing) {
    StartArena();
    Seconds(0.6);
    PlayerController* p = Avatar();
    const float size = p->count;
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_LT(p->count, size * 0.5f);
    Seconds(0.55);
    EXPECT_NEAR(p->count, size, 1e-5f);
}

TEST_F(PlayerAvatarTest, LabelFloatsAboveTheGrownModelAndFacesTheCamera) {
    StartArena();
    Seconds(0.6); // the appearing tween is over
    engine::Transform* character = Movement()->transform();
    PlayerController* p = Avatar();
    engine::Transform* model = p->ScaleAC->transform();
    Billboard* label = nullptr;
    for (Billboard* b : engine::FindObjectsOfType<Billboard>())
        if (b->Parentscaler.get() == model) label = b;
    ASSERT_NE(label, nullptr) << "no label over the player's model";
    // Set loose from the character at set-up, so it neither turns nor grows with it.
    EXPECT_EQ(label->transform()->parent(), nullptr);

    // The smallest and the largest size the growth reaches: the label rises with the model,
    // one unit per unit of its scale, and stays clear of the model's top.
    for (float count : {0.f, 0.958f}) {
        p->count = count;
        EventRunner::ScaleUpgrade(ColorType::Orange);
        Seconds(0.6);
        const float scale = model->localScale().x;
        EXPECT_NEAR(scale, 1.f + 0.8f * (count + 0.042f), 1e-3f) << count;
        const engine::Vector3 d = label->transform()->position() - character->position();
        EXPECT_NEAR(d.x, 0.f, 1e-4f);
        EXPECT_NEAR(d.y, scale + 3.5f, 1e-4f);
        EXPECT_NEAR(d.z, 1.f, 1e-4f);
        EXPECT_GT(d.y, 1.9f * scale + 1.5f) << "the label sinks into the grown model";
    }
    const engine::Vector3 camForward = engine::Camera::main()->transform()->forward();
    EXPECT_NEAR(glm::dot(label->transform()->forward(), camForward), 1.f, 1e-3f);
}

TEST_F(PlayerAvatarTest, DevelopmentKeys) {
    StartArena();
    std::vector<std::string> raised;
    int token = 0;
    Bus()->Register(EventTypes::LevelSuccess,
                    Callback(&token, "success", [&](EventArgs*) { raised.push_back("Success"); }), false);
    Bus()->Register(EventTypes::LevelFail,
                    Callback(&token, "fail", [&](EventArgs*) { raised.push_back("Fail"); }), false);
    auto tap = [&](std::initializer_list<engine::KeyCode> keys) {
        for (auto k : keys) In().PressKey(k);
        Frames(1);
        for (auto k : keys) In().ReleaseKey(k);
        Frames(1);
    };

    // The shipped character keeps them off: W is also a steering key.
    tap({engine::KeyCode::W});
    tap({engine::KeyCode::L});
    EXPECT_TRUE(raised.empty());

    Avatar()->developmentKeys = true;
    tap({engine::KeyCode::W});
    EXPECT_THAT(raised, testing::ElementsAre("Success"));
    raised.clear();
    tap({engine::KeyCode::L});
    EXPECT_THAT(raised, testing::ElementsAre("Fail"));
    raised.clear();
    tap({engine::KeyCode::L, engine::KeyCode::W});
    EXPECT_THAT(raised, testing::ElementsAre("Success", "Fail"));
    raised.clear();

    // The app's --dev-keys turns them on for every character.
    Avatar()->developmentKeys = false;
    PlayerController::developmentKeysEverywhere = true;
    tap({engine::KeyCode::W});
    PlayerController::developmentKeysEverywhere = false;
    EXPECT_THAT(raised, testing::ElementsAre("Success"));
}

TEST_F(PlayerAvatarTest, AnimationFlags) {
    StartArena();
    PlayerController* p = Avatar();
    using RunnerBase::Utilities::AnimationTypes;
    struct Case {
        AnimationTypes anim;
        bool run, idle;
    };
    for (const Case c : {Case{AnimationTypes::Run, true, false}, Case{AnimationTypes::Idle, false, true},
                         Case{AnimationTypes::Sleep, false, false}}) {
        p->SetAnim(AnimationTypes::Run);
        p->SetAnim(AnimationTypes::Idle);
        p->SetAnim(c.anim);
        EXPECT_EQ(p->PlayerAC->GetBool("Run"), c.run) << engine::EnumName(c.anim);
        EXPECT_EQ(p->PlayerAC->GetBool("Idle"), c.idle) << engine::EnumName(c.anim);
    }
    // StopInput sleeps (not idles) the character and takes the joystick away.
    EventRunner::LevelStart();
    EventRunner::StopInput();
    EXPECT_FALSE(p->PlayerAC->GetBool("Run"));
    EXPECT_FALSE(p->PlayerAC->GetBool("Idle"));
    EXPECT_EQ(Movement()->dynamicJoystick.get(), nullptr);
    EXPECT_FALSE(SPManager::Find()->dynamicJoystick->gameObject()->activeSelf());
}

} // namespace
