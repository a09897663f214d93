#pragma once
// The rivals' test fixture: the real game started headless, the shipped first level unloaded,
// and the small level tests/data/rivals/RivalsTest.json loaded in its place and initialised as
// the game manager does. On a 60 x 60 floor: one rival (Purple) at the origin with its drop
// point 8 to the west and its spawn place 8 to the north, a Purple hole 22 to the east, a
// magnet area (force 20), an object puller (force 20, target 1.5 east of its centre) and the
// water floor under it all. The
// rival walks at 5 and gathers within 2.2 of its area's centre, whatever the shipped tuning is.
// Blocks are copies of a shipped block prefab; markers are empty objects to aim a rival at.

#include "GameTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/Arena/Characters/Rivals/AiController.hpp"
#include "game/Arena/Characters/Rivals/AiMovement.hpp"
#include "game/Arena/Characters/Rivals/CounterArea.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"

#include <string>
#include <vector>

namespace rivalstest {

class RivalsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame();
        Seconds(1.5); // the loader scene finishes and leaves
        // Only the managers stay; the test level takes the shipped level's place.
        for (const std::string& name : LoadedScenes())
            if (name != "ManagerScene") engine::SceneManager::UnloadScene(name);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(BLOCKYARD_TEST_DATA_DIR "/rivals/RivalsTest.json",
                                                       engine::LoadSceneMode::Additive)
                        .IsValid());
        Kestrun::Managers::Game::MirvMonoBehaviour::Initialize();
        Frames(1);
        holder = SceneHolder::Find();
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->gameObject(), engine::Find("RivalsTest/SceneHolder"));
        engine::GameObject* go = engine::Find("RivalsTest/RivalPurple");
        ASSERT_NE(go, nullptr);
        rival = go->GetComponent<AiMovement>();
        avatar = go->GetComponent<AiController>();
        ASSERT_NE(rival, nullptr);
        ASSERT_NE(avatar, nullptr);
        area = rival->_counterArea.get();
        ASSERT_NE(area, nullptr);
    }

    // Raises LevelStart and lets the 0.5 s start delay pass.
    void StartLevel() {
        Kestrun::Managers::Events::EventRunner::LevelStart();
        Seconds(0.55);
        ASSERT_TRUE(rival->moving());
    }

    static engine::GameObject* Marker(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Marker");
        go->transform()->SetPosition(at);
        return go;
    }
    // A block (tagged "Rock", with body and CollectableController) standing on the floor.
    engine::GameObject* Block(float x, float z, const std::string& kind = "White") {
        engine::GameObject* prefab = engine->assets().LoadPrefab("prefabs/Arena/Blocks/" + kind + ".json");
        EXPECT_NE(prefab, nullptr);
        return engine::Instantiate(prefab, engine::Vector3(x, 0.25f, z), engine::Quaternion(1, 0, 0, 0));
    }
    // A body like a block but not tagged "Rock".
    static engine::GameObject* Crate(float x, float z) {
        engine::GameObject* go = engine::GameObject::Create("Crate");
        go->transform()->SetPosition(engine::Vector3(x, 0.25f, z));
        go->transform()->SetLocalScale(engine::Vector3(0.5f));
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::BoxCollider>();
        return go;
    }
    // Aims the rival at `target` (as its own choice: the only block listed) and then lists
    // `next` as the blocks to choose from.
    void Aim(engine::GameObject* target, const std::vector<engine::GameObject*>& next) {
        List({target});
        rival->GetTarget();
        EXPECT_EQ(rival->target(), target) << "not a target the rival can choose";
        List(next);
    }
    void List(const std::vector<engine::GameObject*>& blocks) {
        const auto listed = holder->Collectables();
        for (const auto& block : listed)
            holder->RemoveCollectable(block.get());
        for (engine::GameObject* block : blocks)
            holder->AddCollectable(block);
    }
    engine::Vector3 RivalPos() const { return rival->transform()->position(); }

    template <class F>
    bool Until(F done, double seconds = 3.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }

    static constexpr float kFrame = 1.f / 60.f;
    SceneHolder* holder = nullptr;
    AiMovement* rival = nullptr;
    AiController* avatar = nullptr;
    CounterArea* area = nullptr;
};

} // namespace rivalstest
