// The camera rig: the brain shows the live virtual camera of highest priority (ties: the
// latest activated) and blends between shots.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/CameraBrain.hpp"
#include "engine/graphics/VirtualCamera.hpp"

using namespace engine;

class CameraBrainTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    VirtualCamera* MakeVcam(const char* name, Vector3 pos, int priority, float fov = 60.f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    Vector3 CameraPos() const { return camera->transform()->position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, PicksHighestPriorityThenLatestActivated) {
    auto* low = MakeVcam("Low", {0, 0, 0}, 5);
    auto* high = MakeVcam("High", {10, 0, 0}, 20);
    auto* twin = MakeVcam("Twin", {20, 0, 0}, 20);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), twin); // same priority as High, activated later
    EXPECT_EQ(CameraPos(), Vector3(20, 0, 0));    // the first shot is a cut

    // Re-activating High makes it the latest of the two.
    high->gameObject()->SetActive(false);
    high->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);

    // Switching objects off falls back down the priorities.
    high->gameObject()->SetActive(false);
    twin->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), low);
}

TEST_F(CameraBrainTest, BlendsOverHalfASecondEasedInAndOut) {
    auto* a = MakeVcam("A", {0, 0, 0}, 10, 40.f);
    Frames(1);
    auto* b = MakeVcam("B", {10, 0, 0}, 10, 80.f);
    Frames(1); // the switch: still showing where A was
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(CameraPos().x, 0.f, 1e-4f);

    Seconds(0.25); // half way through an ease-in-out: exactly the middle
    EXPECT_NEAR(CameraPos().x, 5.f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 60.f, 1e-3f);
    Seconds(0.125); // ease-in-out: ahead of linear in the second half
    EXPECT_GT(CameraPos().x, 7.5f);

    Seconds(0.2);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(CameraPos(), Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.f);

    // A switch back in the middle of a blend starts from where the camera is, with no jump.
    b->gameObject()->SetActive(false);
    Frames(1); // the switch back to A
    Seconds(0.25);
    const float mid = CameraPos().x;
    EXPECT_NEAR(mid, 5.f, 1e-3f);
    b->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_NEAR(CameraPos().x, mid, 1e-4f);
    Seconds(0.6);
    EXPECT_EQ(CameraPos(), Vector3(10, 0, 0));
    (void)a;
}

TEST_F(CameraBrainTest, FollowAndLookAtTargetsWithDamping) {
    auto* target = GameObject::Create("Target");
    auto* v = MakeVcam("Follow", {0, 0, 0}, 10);
    v->follow = target->transform();
    v->lookAt = target->transform();
    v->followOffset = {0, 5, -5};
    Frames(1); // a new shot starts on its targets
    EXPECT_NEAR(glm::length(CameraPos() - Vector3(0, 5, -5)), 0.f, 1e-4f);
    const Vector3 toTarget = Normalized(-Vector3(0, 5, -5));
    EXPECT_NEAR(glm::dot(camera->transform()->forward(), toTarget), 1.f, 1e-4f);

    // Rigid follow keeps the offset exactly; damped follow lags, then arrives.
    target->transform()->SetPosition({4, 0, 0});
    Frames(1);
    EXPECT_NEAR(CameraPos().x, 4.f, 1e-4f);
    v->followDamping = 0.5f;
    target->transform()->SetPosition({8, 0, 0});
    Frames(1);
    EXPECT_GT(CameraPos().x, 4.f);
    EXPECT_LT(CameraPos().x, 6.f);
    Seconds(1.0);
    EXPECT_NEAR(CameraPos().x, 8.f, 0.05f);
}
