/*
 * Gives UI tests a fixed 1080 x 1920 screen, so expected positions don't depend on a real window.
 * A test makes a canvas, hangs rects under its game object, then taps a point and checks what the
 * widgets did.
 */
#pragma once
// A running engine with a screen-space canvas and helpers to lay out UI elements.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace ui_test {

struct Layout {
    engine::Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    engine::Vector2 position{0}, size{100};
};

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::source().SetScreen(1080, 1920);
    }
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    engine::RectTransform* MakeRect(engine::GameObject* parent, const Layout& l, const std::string& name = "Element") {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin(l.anchorMin);
        rt->SetAnchorMax(l.anchorMax);
        rt->SetPivot(l.pivot);
        // With equal anchors this is the element's size; with anchors at 0 and 1 it is added to
        // the parent's size, so {0, 0} fills the parent.
        rt->SetSizeDelta(l.size);
        rt->SetAnchoredPosition(l.position);
        return rt;
    }
    // Press and release both come before the one frame, so that frame has to handle a whole tap.
    void Tap(engine::Vector2 p) {
        engine::Input::source().PointerDown(p);
        engine::Input::source().PointerUp(p);
        Frames(1);
    }
};

} // namespace ui_test
