#pragma once
// The grinder's test fixture: the real game started headless with the small grinder level
// tests/data/grinder/GrinderTest.json as its only level. A grinder (mouth at (0, 0, -12), its
// pull volume in front of it towards +z), ten Medium rocks (value 10) along x = 14, water under
// the floor, a Scale, a Speed and an Income station (the Income one wired to the grinder) at
// x = -12, a coin worth 7, the player (playing Purple, spawn place (2, 0, 12)) and a plain
// "Unit" character with a spawn place of its own. Money events and outcomes are recorded.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Grinder/GrindPull.hpp"
#include "game/Grinder/GrinderController.hpp"
#include "game/Grinder/RockData.hpp"
#include "game/Grinder/RockHolder.hpp"
#include "game/Grinder/UpgradeController.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Events/CurrencyArgs.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/Menu/GamePanel.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "game/Managers/Scene/LevelManager.hpp"

#include <string>
#include <vector>

namespace grindertest {

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;

class GrinderTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto levels = engine->assets().Load<LevelManager>("data/LevelManager.json");
        ASSERT_NE(levels, nullptr);
        levels->scenes.clear();
        for (const std::string& path : Levels()) levels->scenes.push_back({path});
        StartGame();
        ASSERT_TRUE(WaitLoaded());
        Record();
    }

    // The level list: the grinder level first.
    virtual std::vector<std::string> Levels() const {
        return {BLOCKYARD_TEST_DATA_DIR "/grinder/GrinderTest.json"};
    }

    bool WaitLoaded() {
        for (int i = 0; i < 20 && !(IsLoaded("GrinderTest") && SceneHolder::Find()); ++i) Frames(1);
        Frames(1);
        // Find sees active objects only: keep the rocks while they are all there.
        rocks.clear();
        for (int i = 0; i < 10; ++i) rocks.emplace_back(Obj("Rocks/Rock" + std::to_string(i)));
        return SceneHolder::Find() != nullptr;
    }

    // Replays the level through the real flow (as the fail panel's retry does).
    void RestartLevel() {
        EventRunner::LevelRestart();
        Frames(3);
        ASSERT_TRUE(WaitLoaded());
    }

    void Record() {
        Bus()->Register(EventTypes::CurrencyEarned, Callback(&token, "earned", [this](EventArgs* a) {
                            auto* c = static_cast<CurrencyArgs*>(a);
                            earned.push_back(c->changeAmount);
                            earnedIncrementally.push_back(c->addIncrementally);
                        }), false);
        Bus()->Register(EventTypes::CurrencySpent, Callback(&token, "spent", [this](EventArgs* a) {
                            spent.push_back(static_cast<CurrencyArgs*>(a)->changeAmount);
                        }), false);
        Bus()->Register(EventTypes::LevelSuccess,
                        Callback(&token, "success", [this](EventArgs*) { ++successes; }), false);
        Bus()->Register(EventTypes::UpgradeScale, Callback(&token, "scale", [this](EventArgs* a) {
                            scaleFor.push_back(static_cast<UnitArgs*>(a)->value);
                        }), false);
        Bus()->Register(EventTypes::UpgradeSpeed, Callback(&token, "speed", [this](EventArgs* a) {
                            speedFor.push_back(static_cast<UnitArgs*>(a)->value);
                        }), false);
    }

    SceneHolder* Holder() { return SceneHolder::Find(); }
    GrinderController* Grinder() { return Holder()->GrinderController.get(); }
    RockHolder* Rocks() { return Holder()->rocks(); }
    static engine::GameObject* Obj(const std::string& path) { return engine::Find("GrinderTest/" + path); }
    engine::GameObject* Rock(int i) { return rocks[static_cast<size_t>(i)].get(); }
    engine::GameObject* Player() { return Holder()->playerController->gameObject(); }
    UpgradeController* Station(const std::string& name) {
        engine::GameObject* go = Obj(name);
        return go ? go->GetComponent<UpgradeController>() : nullptr;
    }
    Kestrun::Utility::FillPanel* Bar() {
        return Hub()->MenuManager()->GamePanel()->progressBarFillImage.get();
    }

    int& Money() { return Hub()->CurrencyManager()->currencies[0].currencyAmount; }
    // Sets the balance as an earning does (memory and store).
    void SetMoney(int amount) {
        Money() = amount;
        Hub()->CurrencyManager()->currencies[0].SetPlayerPref();
    }

    // Puts a body somewhere at rest, as if it had arrived there.
    static void Place(engine::GameObject* go, const engine::Vector3& at) {
        go->transform()->SetPosition(at);
        if (auto* rb = go->GetComponent<engine::Rigidbody>()) {
            rb->SetPosition(at);
            rb->SetVelocity(engine::Vector3(0));
        }
    }
    engine::Vector3 Mouth() { return Grinder()->transform()->position(); }
    // A rock dropped straight into the grinder's mouth.
    void Grind(engine::GameObject* rock) { Place(rock, Mouth() + engine::Vector3(0, 0.5f, 0)); }

    template <class F> bool Until(F done, double seconds = 3.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }

    std::vector<engine::Ref<engine::GameObject>> rocks; // Rock0..Rock9 of the loaded level
    int token = 0;
    std::vector<int> earned;
    std::vector<bool> earnedIncrementally;
    std::vector<int> spent;
    std::vector<ColorType> scaleFor, speedFor;
    int successes = 0;
};

} // namespace grindertest
