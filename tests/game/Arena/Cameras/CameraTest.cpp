// The follow camera, the chase camera and the virtual camera switch, in a scene built here.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/Arena/Cameras/CameraController.hpp"
#include "game/Arena/Cameras/CameraManager.hpp"
#include "game/Arena/Cameras/DepthTexture.hpp"
#include "game/Utility/ChaseCam.hpp"

using engine::Vector3;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    CameraTest() : EngineTest(BLOCKYARD_ASSET_DIR) {}
    // Runs frames until a fixed step has moved fixedTime on, because a frame may pass without one.
    // It gives up after 4 frames, so a stalled clock fails the caller's checks and doesn't hang
    // the test.
    void Step() {
        const float t = engine::Time::fixedTime;
        for (int i = 0; i < 4 && engine::Time::fixedTime == t; ++i) Frames(1);
    }
};

TEST_F(CameraTest, FollowCameraCoversItsFractionOfTheWayPerStep) {
    struct Case {
        float smoothSpeed;
        float afterOne, afterTwo; // distance left to target + offset
    };
    // The camera starts at the origin, 8 from its target. At 0.125 it leaves 8 x 0.875 = 7, then 7
    // x 0.875 = 6.125. A speed of 3 acts as 1 and arrives in one step; -1 acts as 0 and never
    // moves.
    for (const Case c : {Case{0.125f, 7.f, 6.125f}, Case{3.f, 0.f, 0.f}, Case{-1.f, 8.f, 8.f}}) {
        auto* target = engine::GameObject::Create("Target");
        target->transform()->SetPosition(Vector3(8, 0, 0));
        auto* cam = engine::GameObject::Create("Camera")->AddComponent<CameraController>();
        cam->target = target->transform();
        cam->offset = Vector3(0, 0, 0);
        cam->smoothSpeed = c.smoothSpeed;
        Step();
        EXPECT_NEAR(glm::length(target->transform()->position() - cam->transform()->position()), c.afterOne, 1e-4f)
            << c.smoothSpeed;
        Step();
        EXPECT_NEAR(glm::length(target->transform()->position() - cam->transform()->position()), c.afterTwo, 1e-4f)
            << c.smoothSpeed;
        // Removes both objects at once, so the next case doesn't run with this camera and target
        // still in the scene.
        engine::DestroyImmediate(cam->gameObject());
        engine::DestroyImmediate(target);
    }
}

TEST_F(CameraTest, ChaseCamModesRotationAndSpring) {
    auto* spot = engine::GameObject::Create("Spot");
    spot->transform()->SetPosition(Vector3(0, 5, 10));
    auto* cc = engine::GameObject::Create("Chase")->AddComponent<Kestrun::Utility::ChaseCam>();
    cc->moveTo = {spot->transform()};
    cc->chaseTime = 0.3f;
    cc->shakeDuration = 0.f;
    // Awake kept the creation value as the reserve (0.5): rotation toggles work from it.
    cc->DisableRotation();
    // The repeat matters: if a second call stored the current 2 as the reserve, EnableRotation
    // would bring back 2 and not 0.5. The 0.3 set above is not restored either.
    cc->DisableRotation();
    EXPECT_FLOAT_EQ(cc->chaseTime, 2.f);
    cc->EnableRotation();
    EXPECT_FLOAT_EQ(cc->chaseTime, 0.5f);
    cc->SetCameraMode(1); // == number of positions: ignored
    EXPECT_EQ(cc->cameraMode, 0);

    // The spring closes in without passing the spot.
    float last = 1e9f;
    // Overshooting would show up as a distance that grows again, so no frame may end farther away
    // than the one before, give or take 1e-4.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float d = glm::distance(cc->transform()->position(), spot->transform()->position());
        EXPECT_LE(d, last + 1e-4f);
        last = d;
    }
    EXPECT_LT(last, 0.1f);

    // A shake lasts 0.5 s, then the chase resumes.
    cc->Shake();
    // The two waits add up to 0.55 s, so the checks fall on either side of the shake's 0.5 s end.
    Seconds(0.25);
    EXPECT_GT(cc->shakeDuration, 0.f);
    Seconds(0.3);
    EXPECT_LE(cc->shakeDuration, 0.f);
}

TEST_F(CameraTest, OneVirtualCameraActiveAtATime) {
    auto* mgr = engine::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    for (int i = 0; i < 4; ++i) mgr->Vcams.push_back(engine::GameObject::Create("V" + std::to_string(i)));
    // Moves down, then up, then picks 3 twice, since choosing the camera that is already active
    // must leave it on.
    for (int pick : {2, 0, 3, 3}) {
        mgr->ActivateCamera(pick);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(mgr->Vcams[i]->activeSelf(), i == pick) << pick;
    }
    // Valid indices are 0 to 3; one beyond them is reported in the log.
    mgr->ActivateCamera(7);
    EXPECT_TRUE(log.Contains("no virtual camera 7"));
}


TEST_F(CameraTest, DepthTextureSwitchesItsCameraToDepthWhenItFirstRuns) {
    auto* go = engine::GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<DepthTexture>();
    // Adding the component changes nothing by itself; the mode switches during the next frame.
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::None);
    Frames(1);
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::Depth);
    // Without a Camera beside it the component must get through its first frame with a null camera
    // and a log line.
    auto* bare = engine::GameObject::Create("No camera")->AddComponent<DepthTexture>();
    Frames(1);
    EXPECT_EQ(bare->camera(), nullptr);
    EXPECT_TRUE(log.Contains("the object has no Camera"));
}

} // namespace
