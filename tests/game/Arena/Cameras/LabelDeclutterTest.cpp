// World-space labels in a scene built here: a label behind scenery hides, of two labels drawn
// across each other the farther one gives way, and a label fades back once it is clear. In
// frames nobody draws the labels keep their fade but get their groups as drawn frames do.

#include "TestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/Arena/Cameras/LabelDeclutter.hpp"

namespace {

using engine::Vector3;

class LabelDeclutterTest : public testing_support::EngineTest {
protected:
    LabelDeclutterTest() : EngineTest(BLOCKYARD_ASSET_DIR) {}

    void SetUp() override {
        EngineTest::SetUp();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->fieldOfView = 50;
        cam->transform()->SetPosition(Vector3(0, 10, 10));
        cam->transform()->LookAt(Vector3(0, 0, 0));
        declutter = engine::GameObject::Create("Labels")->AddComponent<LabelDeclutter>();
    }

    // A name label facing the camera, like the ones over the characters.
    engine::GameObject* Label(const std::string& name, const Vector3& at) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(300, 90));
        go->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(Vector3(0.012f));
        go->transform()->LookAt(at + engine::Camera::main()->transform()->forward());
        auto* text = engine::GameObject::Create(name + " text");
        text->transform()->SetParent(go->transform(), false);
        text->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(300, 90));
        auto* t = text->AddComponent<engine::Text>();
        t->fontSize = 64;
        t->SetText("<b>" + name + "</b>");
        return go;
    }
    static float Alpha(engine::GameObject* label) {
        auto* g = label->GetComponent<engine::CanvasGroup>();
        return g ? g->alpha : 1.f;
    }

    // NEAR, FAR drawn across it, ASIDE clear of both and WALLED behind a wall.
    struct Scene {
        engine::GameObject *near, *far, *aside, *walled;
    };
    Scene Build() {
        Scene s{};
        s.near = Label("NEAR", Vector3(0, 3, 2));
        const Vector3 eye = engine::Camera::main()->transform()->position();
        s.far = Label("FAR", Vector3(0, 3, 2) + glm::normalize(Vector3(0, 3, 2) - eye) * 4.f);
        s.aside = Label("ASIDE", Vector3(-6, 1, -4));
        s.walled = Label("WALLED", Vector3(6, 1, -4));
        auto* wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition(Vector3(4.2f, 3.7f, 0.2f)); // on the line from the camera to WALLED
        wall->transform()->SetLocalScale(Vector3(2, 2, 2));
        wall->AddComponent<engine::BoxCollider>();
        return s;
    }

    LabelDeclutter* declutter = nullptr;
};

TEST_F(LabelDeclutterTest, SceneryHidesALabelAndTheFartherOfTwoCrossingLabelsGivesWay) {
    const auto [near, far, aside, walled] = Build();

    Seconds(0.5);
    ASSERT_EQ(declutter->labels().size(), 4u);
    EXPECT_EQ(declutter->labels()[0].canvas->gameObject(), near); // nearest first
    EXPECT_FLOAT_EQ(Alpha(near), 1.f);
    EXPECT_FLOAT_EQ(Alpha(far), 0.f);
    EXPECT_FLOAT_EQ(Alpha(aside), 1.f);
    EXPECT_FLOAT_EQ(Alpha(walled), 0.f);

    // Clear of both, they fade back in (not at once).
    far->transform()->SetPosition(Vector3(-2, 1, -8));
    engine::DestroyImmediate(engine::Find("Wall"));
    Frames(3);
    EXPECT_GT(Alpha(far), 0.f);
    EXPECT_LT(Alpha(far), 1.f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(far), 1.f);
    EXPECT_FLOAT_EQ(Alpha(walled), 1.f);
    EXPECT_FLOAT_EQ(Alpha(near), 1.f);
}

// Headless without drawing: no fading (WALLED stays at full alpha), but every label gets its
// group, nearest first as a drawn frame adds them (the groups' object ids, which a match's
// contact order follows, come out the same).
TEST_F(LabelDeclutterTest, UndrawnFramesFadeNothingButAddTheGroupsInTheDrawnOrder) {
    engine::RenderOptions o;
    o.headless = true;
    o.headlessDraws = false;
    std::string error;
    auto& render = engine->System<engine::RenderSystem>();
    ASSERT_TRUE(render.Start(o, error)) << error;
    ASSERT_FALSE(render.drawsFrames());
    const auto [near, far, aside, walled] = Build();
    near->transform()->SetPosition(Vector3(0, 1, -12)); // now the farthest: scene order is not distance order

    Seconds(0.5);
    EXPECT_TRUE(declutter->labels().empty()); // nothing measured
    std::vector<engine::CanvasGroup*> groups;
    for (engine::GameObject* label : {near, far, aside, walled}) {
        groups.push_back(label->GetComponent<engine::CanvasGroup>());
        ASSERT_NE(groups.back(), nullptr) << label->name();
        EXPECT_FLOAT_EQ(groups.back()->alpha, 1.f);
    }
    // Nearest first: FAR, then ASIDE and WALLED (equally far, in scene order), then NEAR.
    auto id = [](const engine::CanvasGroup* g) { return g->GetInstanceID().index; };
    EXPECT_LT(id(groups[1]), id(groups[2]));
    EXPECT_LT(id(groups[2]), id(groups[3]));
    EXPECT_LT(id(groups[3]), id(groups[0]));
}

} // namespace
