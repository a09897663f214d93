// Walking into and out of a base: the character's materials and the camera choice. (Kept apart
// from the movement tests: the engine's renderer and physics headers do not yet mix.)

#include "PlayerFixture.hpp"
#include "engine/graphics/SkinnedMeshRenderer.hpp"
#include "game/Managers/Events/EventRunner.hpp"

using Kestrun::Managers::Events::EventRunner;

namespace {

using PlayerBaseTest = playertest::ArenaTest;

TEST_F(PlayerBaseTest, BasesSwapMaterialsAndCameras) {
    StartArena();
    EventRunner::LevelStart();
    CharacterMovement* m = Movement();
    auto& mats = SPManager::Find()->MonoMaterials;
    ASSERT_EQ(mats.size(), 2u);
    engine::SkinnedMeshRenderer* body = m->SkinnedMeshRenderers.at(0).get();

    // Walk into the Orange base: the player starts right next to it, at its drop point.
    engine::GameObject* base = engine::Find("Base Orange");
    ASSERT_NE(base, nullptr);
    m->transform()->SetPosition(base->transform()->position() + engine::Vector3(0, 0, 0));
    Step();
    Step();
    EXPECT_TRUE(m->inBase());
    EXPECT_EQ(body->sharedMaterial(), mats[0]);
    EXPECT_EQ(ActiveCamera(), 0);
    Push(-300, 300);
    Step();
    EXPECT_EQ(ActiveCamera(), 1);
    Release();

    // And out again.
    ToOpenGround();
    EXPECT_FALSE(m->inBase());
    EXPECT_EQ(body->sharedMaterial(), mats[1]);
    EXPECT_EQ(ActiveCamera(), 2);
}

} // namespace
