/*
 * Checks where UI rectangles end up on screen for given anchors, pivots, sizes, parents and canvas
 * scales. Anchors mark a point or a span in the parent's rect, the size delta is added to that
 * span, and the pivot sits at the anchored position; the canvas scale then turns units into
 * pixels. Tests build elements in code or load them from scene files and compare world rects
 * through ExpectRect. The last test changes one long-lived hierarchy step by step to show that
 * cached rects keep up.
 */
#include "UiTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/SceneManager.hpp"

#include <gmock/gmock.h>

#include <functional>

using namespace engine;
using ui_test::Layout;

namespace {

class LayoutTest : public ui_test::UiTest {};

// The tolerance is needed because scales such as 16/9 have no exact float value. A failure is
// reported at these lines, so the table tests add a trace naming their case.
void ExpectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-3f);
    EXPECT_NEAR(r.y, e.y, 1e-3f);
    EXPECT_NEAR(r.width, e.width, 1e-3f);
    EXPECT_NEAR(r.height, e.height, 1e-3f);
}

TEST_F(LayoutTest, CanvasScalesFromThePortraitReference) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The reference is 1080 x 1920. Match 0 follows the width, 1920 / 1080 = 16/9, and match 1 the
    // height, 1080 / 1920 = 9/16. Halfway the result is 1, the geometric mean of the two; an
    // arithmetic mean would give about 1.17.
    const Case cases[] = {
        {540, 960, 0.f, 0.5f},  {540, 960, 1.f, 0.5f},  {1080, 1920, 0.5f, 1.f},
        {1920, 1080, 0.f, 16.f / 9}, {1920, 1080, 1.f, 9.f / 16}, {1920, 1080, 0.5f, 1.f},
    };
    Canvas* canvas = MakeCanvas();
    // An element in the top-right corner stays in the corner whatever the screen.
    RectTransform* corner = MakeRect(canvas->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Input::source().SetScreen(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        // The canvas takes up the new screen size and match value in this frame, before anything
        // is measured.
        Frames(1);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
        ExpectRect(canvas->rectTransform()->WorldRect(), {0, 0, float(c.w), float(c.h)});
        const float side = 100 * c.scale;
        // At scale 16/9 the side is 177.8 px, so the left edge lies at 1920 - 177.8 = 1742.2.
        ExpectRect(corner->WorldRect(), {c.w - side, c.h - side, side, side});
    }
}

TEST_F(LayoutTest, RectsFollowAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Layout layout;
        Rect expected; // screen pixels on the 1080 x 1920 reference screen
    };
    // With stretched anchors the size delta is added to the parent's size: 1080 - 20 = 1060 wide,
    // and the centred pivot splits the margin into 10 on each side. With point anchors it is the
    // size itself. The pivot decides which part sits on the anchor: centred on the top-right
    // corner, a 100-unit box starts at 1080 - 50 = 1030 and reaches past the screen.
    const Case cases[] = {
        {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}}, {490, 910, 100, 100}},
        {"bottom-left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"top-right, pivot in its corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}}, {970, 1810, 100, 100}},
        {"top-right, centred pivot", {{1, 1}, {1, 1}, {.5f, .5f}, {0, 0}, {100, 100}}, {1030, 1870, 100, 100}},
        {"stretched with margins", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}}, {10, 20, 1060, 1880}},
        {"top bar", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}}, {0, 1720, 1080, 200}},
        {"stretched, moved", {{0, 0}, {1, 0}, {0, 0}, {30, 40}, {-60, 80}}, {30, 40, 1020, 80}},
    };
    Canvas* canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(canvas->gameObject(), c.layout);
        ExpectRect(rt->WorldRect(), c.expected);
    }
}

TEST_F(LayoutTest, NestedRectsUseTheirParentsRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 400}});
    // Anchored to the panel's right edge over its full height: x is 100 + 200 + 10 = 310, and the
    // height is 400 - 100 = 300.
    RectTransform* child = MakeRect(panel->gameObject(), {{1, 0}, {1, 1}, {0, 0}, {10, 0}, {50, -100}});
    ExpectRect(child->WorldRect(), {310, 100, 50, 300});

    // The child is stretched vertically, so a height of 120 is stored as the difference to the
    // parent's 400, which is -280.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_NEAR(child->rect().height, 120, 1e-4f);
    EXPECT_NEAR(child->sizeDelta().y, -280, 1e-4f);

    // Resizing the parent keeps the child's anchoredPosition and moves it with its anchor.
    panel->SetSizeDelta({300, 400});
    // The right edge is now at 100 + 300, and the unchanged offset of 10 gives 410.
    ExpectRect(child->WorldRect(), {410, 100, 50, 120});
    EXPECT_EQ(child->anchoredPosition(), Vector2(10, 0));
}

TEST_F(LayoutTest, WorldPositionsUnderAnOverlayCanvasAreScreenPixels) {
    Input::source().SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    RectTransform* counter = MakeRect(canvas->gameObject(), {{0, 1}, {0, 1}, {.5f, .5f}, {100, -100}, {80, 80}});
    RectTransform* icon = MakeRect(canvas->gameObject(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 40}}, "Icon");
    // At scale 0.5 the offset (100, -100) is 50 px right of and 50 px below the top-left corner at
    // (0, 960).
    EXPECT_EQ(Vector2(counter->transform()->position()), Vector2(50, 910));

    // A flying icon: placed at a screen point, re-parented keeping it, moved in local space.
    icon->transform()->SetPosition({200, 300, 0});
    // The screen's centre is (270, 480). The icon is (-70, -180) px away from it, twice that in
    // canvas units.
    EXPECT_EQ(icon->anchoredPosition(), Vector2(-140, -360)); // canvas units (scale 0.5)
    icon->transform()->SetParent(counter->transform(), true);
    EXPECT_NEAR(icon->transform()->position().x, 200, 1e-3f);
    EXPECT_NEAR(icon->transform()->position().y, 300, 1e-3f);
    // Local zero is the parent's pivot, here the counter's centre at (50, 910). The icon's 40
    // units are 20 px, so its rect starts 10 px before that point on both axes.
    icon->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(icon->anchoredPosition(), Vector2(0, 0));
    ExpectRect(icon->WorldRect(), {40, 900, 20, 20});
}

TEST_F(LayoutTest, ElementsFromSceneDataAreLaidOutAndBadDataIsReported) {
    Scene s = SceneManager::LoadSceneNow("ui/ButtonScene.json");
    // Stops here if the load failed, as the lookup below would only report the same trouble less
    // clearly.
    ASSERT_TRUE(s.IsValid());
    GameObject* play = Find("Canvas/Panel/PlayButton");
    ASSERT_NE(play, nullptr);
    // 400 wide and centred on 1080, the button starts at (1080 - 400) / 2 = 340.
    ExpectRect(play->GetComponent<RectTransform>()->WorldRect(), {340, 100, 400, 200});

    SceneManager::LoadSceneNow("ui/BadUi.json", LoadSceneMode::Additive);
    EXPECT_TRUE(log.Contains("BadUi.json"));
    // These messages are expected from a single load, so one bad field must not keep the others
    // from being read and reported.
    EXPECT_TRUE(log.Contains("field \"renderMode\": unknown value \"Sideways\""));
    EXPECT_TRUE(log.Contains("Broken.png: not a readable PNG image"));
    EXPECT_TRUE(log.Contains("field \"fillAmount\": expected a number"));
}

// Rects are cached: every change up the chain that moves a rect must reach the elements below
// it, with nothing done to them.
TEST_F(LayoutTest, CachedRectsFollowEveryChangeAboveThem) {
    Input::source().SetScreen(1000, 2000);
    Canvas* canvas = MakeCanvas();
    // With a constant scale the numbers do not depend on a reference size: one unit is one pixel
    // until the scale is changed below.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    RectTransform* panel = MakeRect(canvas->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 400}});
    RectTransform* box = MakeRect(panel->gameObject(), {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -40}});
    // Half the width of `box`: (200 - 20) / 2 = 90, with its full height of 400 - 40 = 360.
    RectTransform* leaf = MakeRect(box->gameObject(), {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
    RectTransform* spare = MakeRect(canvas->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {500, 0}, {60, 80}}, "Spare");
    struct Case {
        const char* name;
        std::function<void()> change;
        Vector2 leafSize;
        Rect leafWorld;
    };
    // The cases build on each other and must stay in this order. After the screen change the panel
    // is half of 800, `box` is 400 - 100 = 300 and the leaf 150 wide. Scale 2 then halves the
    // canvas to 400 units, which makes the leaf 50 units wide but 100 px on screen.
    const Case cases[] = {
        {"as made", [] {}, {90, 360}, {0, 0, 90, 360}},
        {"parent resized", [&] { box->SetSizeDelta({-100, -40}); }, {50, 360}, {0, 0, 50, 360}},
        {"grandparent resized", [&] { panel->SetSizeDelta({400, 400}); }, {150, 360}, {0, 0, 150, 360}},
        {"grandparent's anchors stretched", [&] {
             // The size delta is now added to the anchored half of the screen. Left at 400 it
             // would make the panel 900 x 1400, so it is cleared to get 500 x 1000.
             panel->SetAnchorMax({0.5f, 0.5f});
             panel->SetSizeDelta({0, 0});
         }, {200, 960}, {0, 0, 200, 960}},
        {"screen resized", [&] { Input::source().SetScreen(800, 2000); }, {150, 960}, {0, 0, 150, 960}},
        {"canvas scale changed", [&] { canvas->constantScaleFactor = 2.f; }, {50, 460}, {0, 0, 100, 920}},
        {"moved under another parent", [&] { leaf->transform()->SetParent(spare->transform(), false); },
         {30, 80}, {1000, 0, 60, 160}},
        {"new parent's pivot moved", [&] { spare->SetPivot({1, 0}); }, {30, 80}, {880, 0, 60, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Called on the canvas alone; the leaf must pick up the change without being told.
        canvas->ApplyLayout();
        ExpectRect(leaf->rect(), {0, 0, c.leafSize.x, c.leafSize.y});
        ExpectRect(leaf->WorldRect(), c.leafWorld);
        // Asked twice, the same answer (the second from the cache).
        ExpectRect(leaf->rect(), {0, 0, c.leafSize.x, c.leafSize.y});
    }
}

} // namespace
