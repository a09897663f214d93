#pragma once
// The arena's test fixture: the real game started headless, with the block pools filled from the
// arena's block prefabs, and the small arena level tests/data/arena/ArenaTest.json loaded next
// to the game's first level. Four holes (Orange, Purple, Green, Blue; Orange and Blue need 3
// then 5 blocks, Blue is a `destroy` hole), a floor with two loose blocks, a block that leaves a
// respawn point, and a timed spawner. Outcomes are recorded with the clock label they came at.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Arena/Holes/BallDetector.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/Scene/LevelManager.hpp"
#include "game/Managers/Menu/MenuManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace arenatest {

class ArenaTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseArenaBlocks();
        // The test level is the game's only level, loaded by the real level flow.
        auto levels =
            engine->assets().Load<Kestrun::Managers::LevelManager>("data/LevelManager.json");
        ASSERT_NE(levels, nullptr);
        levels->scenes = {{std::string(BLOCKYARD_TEST_DATA_DIR "/arena/") + Level() + ".json"}};
        StartGame();
        for (int i = 0; i < 10 && !IsLoaded(Level()); ++i)
            Frames(1);
        ASSERT_TRUE(IsLoaded(Level()));
        Frames(1);
        holder = SceneHolder::Find();
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->gameObject()->scene()->name, Level());
        Record();
    }

    // The level under tests/data/arena/ that the game plays.
    virtual std::string Level() const { return "ArenaTest"; }

    // Every block pool hands out copies of the arena's block of that name.
    void UseArenaBlocks() {
        auto pooling = engine->assets().Load<Kestrun::Managers::Pool::ScriptablePooling>(
            "data/PoolingData.json");
        ASSERT_NE(pooling, nullptr);
        for (auto& entry : pooling->poolObjects) {
            const std::string path = "prefabs/Arena/Blocks/" + entry.poolName + ".json";
            if (std::filesystem::exists(engine->AssetPath(path)))
                entry.objectPrefab = engine->assets().LoadPrefab(path);
        }
    }

    void Record() {
        using namespace Kestrun::Managers::Events;
        EventManager* bus = Hub()->EventManager();
        bus->Register(EventTypes::LevelSuccess,
                      Callback(Hub(), "arena.success",
                               [this](EventArgs*) { outcomes.push_back("Success " + Clock()); }),
                      false);
        bus->Register(EventTypes::LevelFail,
                      Callback(Hub(), "arena.fail",
                               [this](EventArgs*) { outcomes.push_back("Fail " + Clock()); }),
                      false);
        bus->Register(EventTypes::UpgradeScale,
                      Callback(Hub(), "arena.scale",
                               [this](EventArgs* a) {
                                   upgrades.push_back(static_cast<UnitArgs*>(a)->value);
                               }),
                      false);
    }

    Kestrun::Managers::MenuManager* Menu() {
        return engine::FindObjectOfType<Kestrun::Managers::MenuManager>();
    }
    std::string Clock() {
        auto* menu = Menu();
        return menu && menu->counterText ? menu->counterText->text() : std::string("?");
    }

    static BallDetector* Hole(const std::string& name) {
        engine::GameObject* go = engine::Find("ArenaTest/" + name);
        return go ? go->GetComponent<BallDetector>() : nullptr;
    }
    Kestrun::Managers::PoolingManager* Pool() { return Hub()->PoolingManager(); }
    size_t Free(PoolID id) { return Pool()->objectPools[id].size(); }
    bool IsFree(PoolID id, engine::GameObject* go) {
        for (auto& q : Pool()->objectPools[id])
            if (q.get() == go)
                return true;
        return false;
    }

    // A block from the pool, let go 1 unit above the hole (dx apart from its centre).
    engine::GameObject* Drop(BallDetector* hole, float dx = 0.f,
                             PoolID id = PoolID::LightOrangeMid) {
        const engine::Vector3 at = hole->transform()->position() + engine::Vector3(dx, 1.f, 0.f);
        return Pool()->GetGameObjectById(id, at, engine::Quaternion(1, 0, 0, 0));
    }
    // Steps frames until `done` holds (at most `seconds`); false if it never did.
    template <class F> bool Until(F done, double seconds = 3.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frames(1);
        return done();
    }

    SceneHolder* holder = nullptr;
    std::vector<std::string> outcomes;
    std::vector<ColorType> upgrades;
};

} // namespace arenatest
