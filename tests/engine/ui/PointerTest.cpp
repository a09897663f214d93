/*
 * Checks which button a press, release or tap reaches, and what canvas groups change about that.
 * The fixture puts two buttons on the same spot, each with its own click counter, so the counters
 * tell whether a click was taken by the upper one, passed through to the lower one or was
 * swallowed. Further tests cover presses that leave the button, canvas sorting, the alpha of
 * nested groups and a handler bound by name in a scene file.
 */
#include "UiTestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"

using namespace engine;
using ui_test::Layout;

// A handler target for buttons bound in scene data.
class ClickCounter : public MonoBehaviour {
public:
    int clicks = 0;
    void HandleStartPlaying() { ++clicks; }
    // The string is the name by which scene data finds the handler. It must match the one in
    // ButtonScene.json, whatever the method itself is called.
    static void Reflect(ClassBuilder<ClickCounter>& c) { c.Handler("HandleStartPlaying", &ClickCounter::HandleStartPlaying); }
};
BY_COMPONENT(ClickCounter)

namespace {

class PointerTest : public ui_test::UiTest {
protected:
    // Two buttons over the same spot of the screen; `top` is later in hierarchy order.
    void SetUp() override {
        // The base set-up has to come first, as the canvas is made in the engine it prepares. The
        // counters are cleared here because one test calls SetUp again for every case.
        UiTest::SetUp();
        bottomClicks = topClicks = 0;
        Canvas* canvas = MakeCanvas();
        bottom = MakeButton(canvas->gameObject(), "Bottom", bottomClicks);
        topGroupObject = MakeRect(canvas->gameObject(), {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, "Group")->gameObject();
        topGroup = topGroupObject->AddComponent<CanvasGroup>();
        top = MakeButton(topGroupObject, "Top", topClicks);
    }
    // The listener keeps a reference to `counter`, so the variable must live as long as the button
    // can be clicked.
    Button* MakeButton(GameObject* parent, const std::string& name, int& counter) {
        RectTransform* rt = MakeRect(parent, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 150}}, name);
        // The Image is what the pointer hits; with its raycastTarget off the button no longer
        // takes the click.
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([&counter] { ++counter; });
        return b;
    }
public: // the case table's set-ups reach these
    const Vector2 kCentre{540, 960};
    Button* bottom = nullptr;
    Button* top = nullptr;
    GameObject* topGroupObject = nullptr;
    CanvasGroup* topGroup = nullptr;
    int bottomClicks = 0, topClicks = 0;
};

TEST_F(PointerTest, TheTopmostHitTakesTheClickAndGroupsDecideWhatIsHit) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the fixture as an
        // argument.
        void (*setup)(PointerTest&);
        int topClicks, bottomClicks;
    };
    // A switched-off button or group still blocks the pointer, so neither counter moves (0, 0).
    // Only blocksRaycasts or raycastTarget turned off lets the click reach the button below (0,
    // 1).
    const Case cases[] = {
        {"the later sibling is on top", [](PointerTest&) {}, 1, 0},
        {"blocksRaycasts off lets the click through", [](PointerTest& t) { t.topGroup->blocksRaycasts = false; }, 0, 1},
        {"interactable off swallows the click", [](PointerTest& t) { t.topGroup->interactable = false; }, 0, 0},
        {"a non-interactable button swallows the click", [](PointerTest& t) { t.top->interactable = false; }, 0, 0},
        {"raycastTarget off lets the click through",
         [](PointerTest& t) { t.top->GetComponent<Image>()->raycastTarget = false; }, 0, 1},
        {"a disabled group counts for nothing",
         [](PointerTest& t) {
             // On its own this would send the click to the bottom button; disabling the group
             // cancels it.
             t.topGroup->blocksRaycasts = false;
             t.topGroup->SetEnabled(false);
         },
         1, 0},
        {"a child group ignoring its parents",
         [](PointerTest& t) {
             t.topGroup->interactable = false;
             t.top->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole scene so that no case sees the changes of another. The calls stay
        // paired: GoogleTest ran the first SetUp and runs the last TearDown.
        TearDown();
        SetUp();
        c.setup(*this);
        Tap(kCentre);
        EXPECT_EQ(topClicks, c.topClicks);
        EXPECT_EQ(bottomClicks, c.bottomClicks);
    }
}

TEST_F(PointerTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    Input::source().PointerDown(kCentre);
    Frames(1);
    EXPECT_TRUE(top->isPressed());
    Input::source().PointerMove({10, 10});
    Frames(1);
    Input::source().PointerUp({10, 10}); // released off the button
    Frames(1);
    EXPECT_EQ(topClicks, 0);
    EXPECT_FALSE(top->isPressed());

    Input::source().PointerDown({10, 10}); // pressed off it, released on it
    Frames(1);
    // Move and release arrive in the same frame. Ending on the button is not enough for a click
    // when the press began elsewhere.
    Input::source().PointerMove(kCentre);
    Input::source().PointerUp(kCentre);
    Frames(1);
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 0);
}

TEST_F(PointerTest, AHigherSortingOrderCanvasIsOnTop) {
    Canvas* overlay = MakeCanvas("Overlay", 5);
    int overlayClicks = 0;
    MakeButton(overlay->gameObject(), "Front", overlayClicks);
    // Enabled first but sorted lower: the original canvas stays below.
    Tap(kCentre);
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(topClicks, 0);

    // The order is changed on a live canvas and must count for the very next tap.
    overlay->sortingOrder = -1;
    Tap(kCentre);
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(topClicks, 1);
}

TEST_F(PointerTest, NestedGroupAlphaIsTheProduct) {
    topGroup->alpha = 0.5f;
    auto* own = top->gameObject()->AddComponent<CanvasGroup>();
    own->alpha = 0.4f;
    Image* image = top->GetComponent<Image>();
    image->color.a = 0.5f;
    // Group, own group and image colour multiply: 0.5 * 0.4 * 0.5 = 0.1. Ignoring the parent
    // leaves 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(image->effectiveAlpha(), 0.1f, 1e-6f);
    own->ignoreParentGroups = true;
    EXPECT_NEAR(image->effectiveAlpha(), 0.2f, 1e-6f);
}

TEST_F(PointerTest, AButtonBoundInASceneFileCallsItsHandlerByName) {
    // Loaded next to the fixture's canvas, whose buttons cover y 885 to 1035, well away from the
    // taps below.
    SceneManager::LoadSceneNow("ui/ButtonScene.json", LoadSceneMode::Additive);
    GameObject* menu = Find("Menu");
    ASSERT_NE(menu, nullptr);
    auto* counter = menu->GetComponent<ClickCounter>();
    Tap({540, 200}); // the play button: 400 x 200 at the bottom centre, 100 up
    EXPECT_EQ(counter->clicks, 1);
    // The button spans y 100 to 300, so 50 misses it and the count stays at 1.
    Tap({540, 50}); // below it
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(log.Contains("has no component with handler"));
}

} // namespace
