// Gates and glass through the real loop on tests/data/arena/FixturesTest.json: two colour
// gates (Purple, then Blue), a see-through gate with the player and a rival near it, a front
// pane of six shards and a side pane with a trigger brush.

#include "ArenaTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/DrawList.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Fixtures/GateInvis.hpp"
#include "game/Fixtures/GlassTrigger.hpp"
#include "game/Fixtures/PaneShards.hpp"

namespace arenatest {
namespace {

// Counts how many times objects carrying it are destroyed.
class DestroyCounter : public engine::MonoBehaviour {
public:
    // Static, so the count outlives the destroyed object and can still be read afterwards. It is
    // shared by all instances and carries over, so set it to 0 before use.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Each test drives the level by placing pooled blocks or characters, letting frames or seconds
// pass, then reading materials, bodies and log lines. Nothing calls a gate or a pane directly.
class FixturesTest : public ArenaTest {
protected:
    std::string Level() const override { return "FixturesTest"; }

    // The block comes from the pool unrotated: the quaternion is given w first, so (1, 0, 0, 0) is
    // the identity.
    engine::GameObject* Block(const engine::Vector3& at) {
        return Pool()->GetGameObjectById(PoolID::LightOrangeMid, at, engine::Quaternion(1, 0, 0, 0));
    }
    // Overwrites the velocity as well as the position; otherwise a block that was falling would
    // carry its old speed to the new place. An object without a Rigidbody is only moved.
    static void Place(engine::GameObject* go, const engine::Vector3& at,
                      const engine::Vector3& velocity = engine::Vector3(0.f)) {
        go->transform()->SetPosition(at);
        if (auto* body = go->GetComponent<engine::Rigidbody>())
            body->SetVelocity(velocity);
    }
    static engine::Material* Mat(engine::GameObject* block) {
        return block->GetComponent<engine::MeshRenderer>()->material();
    }
    // The path is relative to the level's root object. The result is null when nothing matches, so
    // callers assert on it before use.
    static engine::GameObject* Object(const std::string& path) {
        return engine::Find("FixturesTest/" + path);
    }
};

TEST_F(FixturesTest, ABlockThroughAColourGateTakesItsColourAndASecondGateSwitchesAtOnce) {
    engine::GameObject* block = Block({0.f, 2.f, 0.f}); // falls into the Purple gate
    auto* cc = block->GetComponent<CollectableController>();
    ASSERT_NE(cc, nullptr);
    Seconds(0.45);
    // Sampled while the first colour change is still running: the bounds only ask that it has
    // started and has not finished.
    const float midway = Mat(block)->GetFloat("_ColorChange");
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.99f);
    Seconds(1.0);
    EXPECT_EQ(Mat(block)->GetColor("_SecondColor"), cc->purple);
    EXPECT_FLOAT_EQ(Mat(block)->GetFloat("_ColorChange"), 1.f);

    // The same block is reused because it must already carry a gate's colour. It starts at rest
    // from the same height as before, when 0.45 s was too short for the change to finish.
    Place(block, {0.f, 2.f, 6.f}); // into the Blue gate
    Seconds(0.5);
    EXPECT_EQ(Mat(block)->GetColor("_SecondColor"), cc->blue);
    EXPECT_FLOAT_EQ(Mat(block)->GetFloat("_ColorChange"), 1.f);
}

TEST_F(FixturesTest, TheSeeThroughGateFadesForThePlayerOnlyAndIsDrawnBlended) {
    engine::GameObject* gate = Object("SeeThrough");
    ASSERT_NE(gate, nullptr);
    engine::MeshRenderer* roof = gate->GetComponent<GateInvis>()->_material.get();
    ASSERT_NE(roof, nullptr);
    // Goes through the renderer on every call, so it reads the material in use at that moment.
    auto alpha = [&] { return roof->material()->GetColor("_BaseColor").a; };
    engine::GameObject* player = nullptr;
    engine::GameObject* rival = nullptr;
    // Both characters carry the tag "Unit"; having a PlayerController is what tells them apart.
    for (engine::GameObject* u : engine::FindGameObjectsWithTag("Unit"))
        (u->GetComponent<PlayerController>() ? player : rival) = u;
    ASSERT_TRUE(player && rival);

    const engine::Vector3 inside = gate->transform()->position();
    // The rival goes in first, while the gate is untouched: neither the alpha nor the log may
    // react to it.
    rival->transform()->SetPosition(inside);
    Frames(5);
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    EXPECT_EQ(log.Count("change color alfa"), 0u);
    // Moved well clear before the player enters, so that the next change can only come from the
    // player.
    rival->transform()->SetPosition(inside + engine::Vector3(6.f, 0.f, -8.f));

    player->transform()->SetPosition(inside);
    Frames(5);
    EXPECT_FLOAT_EQ(alpha(), 0.1f);
    // One line after five frames inside: the change is logged on entering, not once per frame.
    EXPECT_EQ(log.Count("change color alfa"), 1u);

    // The renderer draws the faded roof in its blended pass, at that alpha.
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform()->SetPosition(inside + engine::Vector3(0.f, 6.f, -8.f));
    eye->transform()->LookAt(inside);
    auto* camera = eye->AddComponent<engine::Camera>();
    engine::DrawList list;
    list.Build(camera, 9.f / 16.f);
    bool seen = false;
    // Items are matched by alpha alone, so one blended item at 0.1 is enough.
    for (const auto& item : list.transparent)
        seen = seen || std::abs(item.data.color.a - 0.1f) < 1e-6f;
    EXPECT_TRUE(seen);

    player->transform()->SetPosition(inside + engine::Vector3(0.f, 0.f, -6.f));
    Frames(5);
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    // The count is cumulative: one line for entering and one for leaving.
    EXPECT_EQ(log.Count("change color alfa"), 2u);
}

TEST_F(FixturesTest, TwoBlocksInOneStepShatterAFrontPaneOnce) {
    engine::GameObject* pane = Object("Pane");
    ASSERT_NE(pane, nullptr);
    auto* glass = pane->GetComponent<GlassTrigger>();
    ASSERT_EQ(glass->Fractures.size(), 6u);
    // The shards wait inactive under the intact pane.
    for (auto& f : glass->Fractures)
        EXPECT_FALSE(f->activeSelf());
    pane->AddComponent<DestroyCounter>();
    DestroyCounter::destroyed = 0;
    // Position and scale are copied now, because the pane is gone by the time they are compared.
    const engine::Vector3 at = pane->transform()->position();
    const engine::Vector3 scale = pane->transform()->localScale();

    // The blocks sit 0.6 either side of the centre, so both touch the pane in the same step.
    engine::GameObject* a = Block(at + engine::Vector3(-0.6f, 0.f, 0.f));
    engine::GameObject* b = Block(at + engine::Vector3(0.6f, 0.f, 0.f));
    ASSERT_TRUE(a && b);
    // A Ref turns false once its object is destroyed, while the raw pointer would dangle.
    engine::Ref<engine::GameObject> paneRef(pane);
    Frames(3);
    EXPECT_FALSE(paneRef);
    EXPECT_EQ(DestroyCounter::destroyed, 1);

    std::vector<engine::GameObject*> shards;
    for (int i = 0; i < 6; ++i) {
        // Looked up by bare name, without the level's root, since a released shard has no parent.
        engine::GameObject* s = engine::Find("Shard" + std::to_string(i));
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->transform()->parent(), nullptr);
        // The shard mesh is unit-sized, so it must keep the pane's scale after leaving its parent
        // to fill the same space.
        EXPECT_NEAR(glm::length(s->transform()->localScale() - scale), 0.f, 1e-4f);
        EXPECT_NE(s->GetComponent<engine::MeshFilter>()->mesh, nullptr);
        EXPECT_FALSE(s->GetComponent<engine::Rigidbody>()->isKinematic());
        shards.push_back(s);
    }
    // Real bodies: they fall, down to the floor or onto a block. (A shard's object stands at
    // the pane's centre; its collider is around the wedge.)
    Seconds(1.5);
    for (engine::GameObject* s : shards)
        EXPECT_LT(s->GetComponent<engine::BoxCollider>()->bounds().min().y, 0.6f) << s->name();
}

// This pane has no shards: it starts kinematic, and a real collision makes it fall whole.
TEST_F(FixturesTest, ASidePaneIgnoresItsTriggerBrushAndFallsOnACollision) {
    engine::GameObject* side = Object("Side");
    ASSERT_NE(side, nullptr);
    auto* body = side->GetComponent<engine::Rigidbody>();
    const engine::Vector3 at = side->transform()->position();
    EXPECT_TRUE(side->GetComponent<GlassTrigger>()->Fractures.empty());

    // Inside the brush volume, clear of the pane itself.
    engine::GameObject* brush = Block(at + engine::Vector3(0.f, 0.f, 0.6f));
    Seconds(1.0);
    EXPECT_TRUE(body->isKinematic());
    // Exact equality is intended: a kinematic body that nothing moves stays precisely where it
    // was.
    EXPECT_EQ(side->transform()->position(), at);
    // Switched off so that only the second block can bring the pane down.
    brush->SetActive(false);

    engine::GameObject* hit = Block(at + engine::Vector3(0.f, 0.f, -1.5f));
    // Block gives no velocity, so Place adds it. At 8 units per second the 1.5 units take about
    // 0.19 s, well within the 0.5 s wait.
    Place(hit, at + engine::Vector3(0.f, 0.f, -1.5f), {0.f, 0.f, 8.f});
    Seconds(0.5);
    EXPECT_FALSE(body->isKinematic());
    Seconds(1.5);
    EXPECT_LT(side->transform()->position().y, at.y - 0.2f);
}

// The face is the unit square centred on the origin. Corners within 0.5 of the centre and areas
// adding up to 1 together show that the wedges fill it.
TEST(PaneShardsTest, TheWedgesCoverThePaneFaceAndAreClosedPrisms) {
    for (int pieces : {3, 6, 16})
        for (uint32_t seed : {1u, 7u, 99u}) {
            float area = 0.f;
            for (int i = 0; i < pieces; ++i) {
                const auto outline = Fixtures::ShardOutline(i, pieces, seed);
                for (size_t k = 0; k < outline.size(); ++k) {
                    const auto& p = outline[k];
                    // The modulo closes the outline: with 4 points, k = 3 pairs the last point
                    // with point 0.
                    const auto& q = outline[(k + 1) % outline.size()];
                    // Shoelace formula. The area is signed, so a wedge wound clockwise would
                    // subtract and spoil the sum.
                    area += 0.5f * (p.x * q.y - q.x * p.y);
                    EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
                    EXPECT_LE(std::abs(p.y), 0.5f + 1e-5f);
                }
                const engine::MeshData d = Fixtures::ShardMesh(i, pieces, seed);
                // Two caps of n points and n side quads.
                EXPECT_EQ(d.vertices.size(), outline.size() * 2 + outline.size() * 4);
                // Depth is 1 before scaling, so the pane's z scale sets the thickness of the
                // glass.
                EXPECT_FLOAT_EQ(d.bounds.size().z, 1.f);
            }
            EXPECT_NEAR(area, 1.f, 1e-4f) << pieces << " pieces, seed " << seed;
        }
}

} // namespace
} // namespace arenatest

