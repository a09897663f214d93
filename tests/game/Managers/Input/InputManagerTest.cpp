// Pointer input through the running game: holds, the per-frame drag on the stationary chain
// and its scaling by the screen's width.

#include "game/Managers/Input/InputManager.hpp"
#include "GameTestSupport.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"

#include <gmock/gmock.h>

#include <cstdio>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;

namespace {

class InputManagerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame();
        auto* go = engine::GameObject::Create("Input");
        input = go->AddComponent<InputManager>(); // created on a 1080-pixel-wide screen
        Bus()->RegisterOnStationary(Callback(Hub(), "drag",
                                             [this](EventArgs* a) {
                                                 auto* v = static_cast<Vector3Args*>(a);
                                                 char line[48];
                                                 std::snprintf(line, sizeof line, "drag %.3f %.3f",
                                                               v->x, v->y);
                                                 seen.push_back(line);
                                             }),
                                    false);
        for (EventTypes kind : {EventTypes::OnHoldStart, EventTypes::OnHoldFinish})
            Bus()->Register(kind,
                            Callback(Hub(), engine::EnumName(kind),
                                     [this, kind](EventArgs* a) {
                                         auto* v = static_cast<Vector3Args*>(a);
                                         seen.push_back(std::string(engine::EnumName(kind)) + " " +
                                                        std::to_string(static_cast<int>(v->x)));
                                     }),
                            false);
    }
    engine::InputSource& Pointer() { return engine::Input::source(); }

    InputManager* input = nullptr;
    std::vector<std::string> seen;
};

TEST_F(InputManagerTest, SensitivityIsPerScreenWidth) {
    ASSERT_EQ(engine::Screen::width, 1080);
    input->sensitivity = 2.f / 1080.f; // as Awake leaves an editor value of 2
    Pointer().PointerDown({100, 500});
    Frames(1);
    Pointer().PointerMove({154, 473});
    Frames(1);
    Frames(1); // held still: a drag of 0 every frame
    Pointer().PointerUp({154, 473});
    Frames(2);
    EXPECT_THAT(seen, ElementsAre("OnHoldStart 100", "drag 0.000 0.000", "drag 0.100 -0.050",
                                  "drag 0.000 0.000", "OnHoldFinish 154"));
    EXPECT_FALSE(input->PointerActive());
}

TEST_F(InputManagerTest, AnEditorSensitivityBecomesUnitsPerPixelAtCreation) {
    auto* go = engine::GameObject::Create("Configured", nullptr);
    go->SetActive(false);
    auto* configured = go->AddComponent<InputManager>();
    configured->sensitivity = 2.f; // the editor value, read before the object wakes
    go->SetActive(true);
    EXPECT_FLOAT_EQ(configured->sensitivity * 54.f, 0.1f);
}

TEST_F(InputManagerTest, DeactivateInputStopsTheDragAndTheReleaseStillFinishes) {
    Pointer().PointerDown({10, 10});
    Frames(1);
    input->DeactivateInput();
    EXPECT_FALSE(input->PointerActive());
    EXPECT_FLOAT_EQ(input->AxisArgs().x, 0.f);
    Pointer().PointerMove({40, 10});
    Frames(2);
    Pointer().PointerUp({40, 10});
    Frames(1);
    EXPECT_THAT(seen, ElementsAre("OnHoldStart 10", "drag 0.000 0.000", "OnHoldFinish 40"));
}

TEST_F(InputManagerTest, ATapWithinOneFrameIsACompleteHold) {
    // Down and up before the same frame: the hold starts, drags once by nothing and ends,
    // rather than staying held with no finger on the screen.
    Pointer().PointerDown({300, 300});
    Pointer().PointerUp({300, 300});
    Frames(1);
    EXPECT_FALSE(input->PointerActive());
    Pointer().PointerMove({500, 300});
    Frames(2);
    EXPECT_THAT(seen, ElementsAre("OnHoldStart 300", "drag 0.000 0.000", "OnHoldFinish 300"));
}

} // namespace
