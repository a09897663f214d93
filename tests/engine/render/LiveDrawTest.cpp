// The draw list and the UI overlay read live lists kept by the components themselves, and
// cache each renderer's chain of animators: whatever is done to an object (disabled,
// deactivated, destroyed, moved under another parent) must show in the next frame's list
// exactly as a fresh walk of the scene would find it.

#include "RenderFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <functional>

using namespace engine;

namespace {

// What a walk of the scene finds: live renderers drawn as cubes, live particle systems' particles.
size_t ScannedCubes() {
    size_t n = 0;
    ForEachSceneObject([&](GameObject& go) {
        for (auto* r : go.GetComponents<MeshRenderer>())
            if (r->isActiveAndEnabled() && r->meshType == BuiltinMesh::Cube) ++n;
    });
    return n;
}
size_t ScannedParticles() {
    size_t n = 0;
    ForEachSceneObject([&](GameObject& go) {
        for (auto* p : go.GetComponents<ParticleSystem>())
            if (p->isActiveAndEnabled()) n += p->particles().size();
    });
    return n;
}

// A state whose pose lifts the drawing by `bob` and scales it by `scale`.
std::shared_ptr<AnimatorController> Lift(float bob, float scale) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorStateDef s;
    s.name = "Lift";
    s.loop = true;
    s.bob = AnimationCurve::Constant(bob);
    s.scale = AnimationCurve::Constant(scale);
    c->states.push_back(s);
    return c;
}

} // namespace

class LiveDrawTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        StartHeadless();
        AddCamera();
        holder = GameObject::Create("Holder");
        other = GameObject::Create("Other");
        for (int i = 0; i < 3; ++i) {
            auto* r = GameObject::Create("Block", holder)->AddComponent<MeshRenderer>();
            r->meshType = BuiltinMesh::Cube;
            r->transform()->SetLocalPosition({float(i), 0, 0});
            blocks.push_back(r);
        }
        auto* sparks = GameObject::Create("Sparks", holder);
        particles = sparks->AddComponent<ParticleSystem>();
        particles->playOnAwake = false;
        particles->startLifetime = 100.f;
        particles->Stop();
        particles->Clear(); // the burst it played on waking
        particles->Emit(5);
    }
public: // read by the cases' changes
    size_t DrawnCubes() const { return render->drawList().opaque[int(BuiltinMesh::Cube)].size(); }

    GameObject* holder = nullptr;
    GameObject* other = nullptr;
    std::vector<MeshRenderer*> blocks;
    ParticleSystem* particles = nullptr;
};

TEST_F(LiveDrawTest, DrawListFollowsWhatIsDoneToObjects) {
    struct Case {
        const char* name;
        std::function<void(LiveDrawTest&)> change;
        size_t cubes, particles;
    };
    const Case cases[] = {
        {"as made", [](LiveDrawTest&) {}, 3, 5},
        {"renderer disabled", [](LiveDrawTest& t) { t.blocks[0]->SetEnabled(false); }, 2, 5},
        {"renderer enabled again", [](LiveDrawTest& t) { t.blocks[0]->SetEnabled(true); }, 3, 5},
        {"object deactivated", [](LiveDrawTest& t) { t.blocks[1]->gameObject()->SetActive(false); }, 2, 5},
        {"moved under an inactive parent",
         [](LiveDrawTest& t) {
             t.blocks[1]->gameObject()->SetActive(true);
             t.other->SetActive(false);
             t.blocks[2]->transform()->SetParent(t.other->transform());
         },
         2, 5},
        {"that parent activated", [](LiveDrawTest& t) { t.other->SetActive(true); }, 3, 5},
        {"particles disabled", [](LiveDrawTest& t) { t.particles->SetEnabled(false); }, 3, 0},
        {"particles emitting again",
         [](LiveDrawTest& t) {
             t.particles->SetEnabled(true);
             t.particles->Emit(4);
         },
         3, 4},
        {"holder deactivated", [](LiveDrawTest& t) { t.holder->SetActive(false); }, 1, 0},
        {"holder active, a block destroyed at the end of the frame",
         [](LiveDrawTest& t) {
             t.holder->SetActive(true);
             Destroy(t.blocks[0]->gameObject());
         },
         2, 0},
        {"a renderer destroyed at once", [](LiveDrawTest& t) { DestroyImmediate(t.blocks[1]); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        Frames(1);
        EXPECT_EQ(DrawnCubes(), c.cubes);
        EXPECT_EQ(DrawnCubes(), ScannedCubes());
        EXPECT_EQ(render->drawList().particles.size(), c.particles);
        EXPECT_EQ(render->drawList().particles.size(), ScannedParticles());
    }
}

TEST_F(LiveDrawTest, AnimatorChainFollowsTheHierarchy) {
    // The holder lifts what is under it by 2; a posed object of its own adds 0.5 more.
    auto* lifter = holder->AddComponent<Animator>();
    lifter->controller = Lift(2.f, 1.f);
    lifter->Play("Lift");
    auto heightOf = [&](float x) {
        for (const InstanceData& d : render->drawList().opaque[int(BuiltinMesh::Cube)])
            if (std::abs(d.model[3].x - x) < 1e-4f) return d.model[3].y;
        ADD_FAILURE() << "no cube drawn at x " << x;
        return -1.f;
    };
    Frames(1);
    EXPECT_FLOAT_EQ(heightOf(0), 2.f);
    EXPECT_FLOAT_EQ(heightOf(2), 2.f);

    // Moved out from under the holder: no lift.
    blocks[2]->transform()->SetParent(other->transform(), false);
    Frames(1);
    EXPECT_FLOAT_EQ(heightOf(2), 0.f);
    // Its new parent gets an animator: the chain picks it up.
    auto* own = other->AddComponent<Animator>();
    own->controller = Lift(0.5f, 1.f);
    own->Play("Lift");
    Frames(1);
    EXPECT_FLOAT_EQ(heightOf(2), 0.5f);
    // The whole branch moved under the holder: both lifts add up.
    other->transform()->SetParent(holder->transform(), false);
    Frames(1);
    EXPECT_FLOAT_EQ(heightOf(2), 2.5f);
    // A disabled animator poses nothing; a destroyed one is dropped from every chain.
    own->SetEnabled(false);
    Frames(1);
    EXPECT_FLOAT_EQ(heightOf(2), 2.f);
    DestroyImmediate(lifter);
    Frames(1);
    EXPECT_FLOAT_EQ(heightOf(0), 0.f);
    EXPECT_FLOAT_EQ(heightOf(2), 0.f);
}

TEST_F(LiveDrawTest, OverlayDrawsLiveRootCanvasesInSortingOrder) {
    auto makeCanvas = [](const char* name, int order, Color color) {
        auto* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        auto* panel = GameObject::Create("Panel", go);
        panel->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
        panel->AddComponent<Image>()->color = color;
        return c;
    };
    Canvas* top = makeCanvas("Top", 5, {1, 0, 0, 1});
    Canvas* bottom = makeCanvas("Bottom", -1, {0, 1, 0, 1});
    Canvas* nested = makeCanvas("Nested", -9, {0, 0, 1, 1});
    nested->transform()->SetParent(top->transform(), false); // part of Top's tree, its order unused
    // The overlay's colours as handed to the renderer, bottom first.
    auto colours = [&] {
        Frames(1);
        std::vector<Vector4> out;
        for (const OverlayQuad& q : render->overlay()) out.push_back(q.color);
        return out;
    };
    const Vector4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    EXPECT_EQ(colours(), (std::vector<Vector4>{green, red, blue}));
    bottom->sortingOrder = 9;
    EXPECT_EQ(colours(), (std::vector<Vector4>{red, blue, green}));
    bottom->SetEnabled(false);
    EXPECT_EQ(colours(), (std::vector<Vector4>{red, blue}));
    nested->transform()->SetParent(nullptr, false); // a root of its own now: its order counts
    EXPECT_EQ(colours(), (std::vector<Vector4>{blue, red}));
    top->gameObject()->SetActive(false);
    EXPECT_EQ(colours(), (std::vector<Vector4>{blue}));
    DestroyImmediate(nested->gameObject());
    EXPECT_TRUE(colours().empty());
    bottom->SetEnabled(true);
    EXPECT_EQ(colours(), (std::vector<Vector4>{green}));
    EXPECT_EQ(Canvas::Live().size(), 1u); // Bottom alone: Top is inactive, Nested gone
}

// A label keeps its laid-out runs while nothing changes, and lays them out again when its text,
// size or pixel scale does. The null renderer sizes a run as 0.55 x its pixel size per letter.
TEST_F(LiveDrawTest, TextIsLaidOutAgainAfterAChange) {
    auto* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto* label = GameObject::Create("Label", canvas->gameObject());
    label->AddComponent<RectTransform>()->SetSizeDelta({400, 100});
    auto* text = label->AddComponent<Text>();
    text->SetText("Hello");
    text->fontSize = 40;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> widths; // of each run, in pixels
        int height;
    };
    const Case cases[] = {
        {"as made", [] {}, {110}, 48},
        {"nothing changed", [] {}, {110}, 48},
        {"new text", [&] { text->SetText("Hello there"); }, {242}, 48},
        {"smaller font", [&] { text->fontSize = 20; }, {121}, 24},
        {"canvas twice the scale", [&] { canvas->constantScaleFactor = 2.f; }, {242}, 48},
        {"two runs", [&] { text->SetText("<b>Hi</b> you"); }, {44, 88}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Frames(1);
        const Text::DrawnLayout& layout = text->drawnLayout();
        std::vector<int> widths;
        for (const auto& p : layout.pieces) widths.push_back(p.w);
        EXPECT_EQ(widths, c.widths);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_FLOAT_EQ(layout.lines[0].height, float(c.height));
    }
}
