// Camera: projection round trips and the choice of the main camera.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/input/Input.hpp"

using namespace engine;

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 540;
        Screen::height = 960;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    Camera* MakeCamera(Vector3 pos, Vector3 euler, bool ortho) {
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera({3, 8, -10}, {35, -20, 0}, ortho);
        const Vector3 points[] = {{0, 0, 0}, {2.5f, 1, 4}, {-3, 0.5f, -2}};
        for (const Vector3& p : points) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0.f); // in front of the camera
            EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - p), 0.f, 1e-3f);
            // The ray through the point's screen position passes through the point.
            const Ray r = cam->ScreenPointToRay(s);
            const float t = glm::dot(p - r.origin, r.direction);
            EXPECT_NEAR(glm::length(r.GetPoint(t) - p), 0.f, 1e-3f);
            EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
        }
        Destroy(cam->gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, ScreenAxesMatchTheCameraOrientation) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    // Looking down +Z from z = -10: the origin is mid-screen, +X to the right, +Y up
    // (screen y grows upward from the bottom edge).
    const Vector3 c = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(c.x, 270.f, 1e-3f);
    EXPECT_NEAR(c.y, 480.f, 1e-3f);
    EXPECT_NEAR(c.z, 10.f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, c.x);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, c.y);
    // The vertical field of view spans the screen's height.
    const float half = 10.f * std::tan(30.f * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, half, 0}).y, 960.f, 1e-2f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {}, false);
    Camera* tagged = MakeCamera({}, {}, false);
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
