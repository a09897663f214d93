// The four virtual cameras of each shipped level, framed for a portrait screen: over a grid of
// places for the character, the floor fills the screen's rows, the character and its label stay
// on screen and no wall stands between the camera and the character; the live rig shows the
// same, and a blend between two shots keeps the character in view.

#include "PlayerFixture.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/VirtualCamera.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/Arena/Cameras/CameraFraming.hpp"
#include "game/Managers/Events/EventRunner.hpp"

namespace playertest {
namespace {

using engine::Vector3;

constexpr int kW = 1080, kH = 1920;

class FramingTest : public ArenaTest {
protected:
    // A camera object posed as a shot, for projections.
    engine::Camera* Probe() {
        if (!m_probe) {
            m_probe = engine::GameObject::Create("Probe")->AddComponent<engine::Camera>();
            m_probe->SetEnabled(false); // never the main camera
        }
        return m_probe;
    }
    engine::Camera* Pose(const Vector3& at, const Vector3& lookAt, float fov) {
        engine::Camera* cam = Probe();
        cam->fieldOfView = fov;
        cam->transform()->SetPosition(at);
        cam->transform()->SetRotation(engine::QuatLookRotation(lookAt - at));
        return cam;
    }
    // The share of the screen's rows (every 8th) where some of five columns sees the floor.
    static float FloorRows(const engine::Camera& cam, const CameraFraming& f) {
        int covered = 0, rows = 0;
        for (int y = 0; y < kH; y += 8, ++rows)
            for (int x : {0, kW / 4, kW / 2, 3 * kW / 4, kW - 1}) {
                const engine::Ray r = cam.ScreenPointToRay(Vector3(x + 0.5f, y + 0.5f, 0));
                if (r.direction.y >= -1e-4f) continue;
                const float t = (f.floorHeight - r.origin.y) / r.direction.y;
                const Vector3 p = r.origin + r.direction * t;
                if (p.x >= f.boundsMin().x && p.x <= f.boundsMax().x && p.z >= f.boundsMin().y &&
                    p.z <= f.boundsMax().y) {
                    ++covered;
                    break;
                }
            }
        return static_cast<float>(covered) / static_cast<float>(rows);
    }
    static bool OnScreen(const engine::Camera& cam, const Vector3& p) {
        const Vector3 s = cam.WorldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.x <= kW && s.y >= 0 && s.y <= kH;
    }
    // A solid collider other than a character or a block between the camera and `p`.
    static std::string Blocker(const Vector3& from, const Vector3& p) {
        const Vector3 d = p - from;
        for (const auto& hit : engine::Physics::RaycastAll(from, glm::normalize(d), glm::length(d), -1,
                                                           engine::QueryTriggerInteraction::Ignore)) {
            engine::GameObject* go = hit.collider->gameObject();
            if (go->CompareTag("Unit") || go->CompareTag("Rock")) continue;
            return go->name();
        }
        return {};
    }
    // Something solid (a machine, a pillar) stands on the floor at `feet`.
    static bool Occupied(const Vector3& feet) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast(feet + Vector3(0, 6, 0), Vector3(0, -1, 0), hit, 5.8f, -1,
                                        engine::QueryTriggerInteraction::Ignore) &&
               !hit.collider->gameObject()->CompareTag("Unit") && !hit.collider->gameObject()->CompareTag("Rock");
    }
    engine::Camera* m_probe = nullptr;
};

class ArenaFramingTest : public FramingTest, public testing::WithParamInterface<const char*> {};

TEST_P(ArenaFramingTest, EveryCameraFillsThePortraitScreenAndKeepsTheCharacterInSight) {
    {
        const char* arena = GetParam();
        StartArena(arena);
        ASSERT_FALSE(HasFatalFailure());
        const auto& cams = CameraManager::Find()->Vcams;
        ASSERT_EQ(cams.size(), 4u);
        for (size_t i = 0; i < cams.size(); ++i) {
            auto* vcam = cams[i]->GetComponent<engine::VirtualCamera>();
            auto* framing = cams[i]->GetComponent<CameraFraming>();
            ASSERT_TRUE(vcam && framing) << "camera " << i;
            framing->MeasureFloor();
            const engine::Vector2 lo = framing->boundsMin(), hi = framing->boundsMax();
            ASSERT_GT(hi.y - lo.y, 10.f);
            float worst = 1.f;
            for (float fx : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
                for (float fz : {0.f, 0.2f, 0.4f, 0.6f, 0.8f, 1.f}) {
                    const Vector3 feet(lo.x + 0.8f + (hi.x - lo.x - 1.6f) * fx, framing->floorHeight,
                                       lo.y + 0.8f + (hi.y - lo.y - 1.6f) * fz);
                    if (Occupied(feet)) continue; // the character cannot stand there
                    const auto shot = framing->Frame(feet, framing->authoredFollowOffset(),
                                                     framing->authoredLookAtOffset(), vcam->fieldOfView,
                                                     static_cast<float>(kW) / kH);
                    engine::Camera* cam = Pose(shot.position, shot.lookAt, vcam->fieldOfView);
                    const float rows = FloorRows(*cam, *framing);
                    worst = std::min(worst, rows);
                    EXPECT_GE(rows, 0.9f) << "camera " << i << " at " << feet.x << ", " << feet.z;
                    EXPECT_TRUE(OnScreen(*cam, feet)) << "camera " << i << " at " << feet.x << ", " << feet.z;
                    EXPECT_TRUE(OnScreen(*cam, feet + Vector3(0, 2.5f, 0)))
                        << "camera " << i << " at " << feet.x << ", " << feet.z;
                    EXPECT_EQ(Blocker(shot.position, feet + Vector3(0, 1, 0)), "")
                        << "camera " << i << " at " << feet.x << ", " << feet.z;
                }
            std::printf("%s camera %zu: worst floor rows %.3f\n", arena, i, worst);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaFramingTest,
                         testing::Values("scenes/Arena1.json", "scenes/Arena2.json", "scenes/Arena3.json",
                                         "scenes/Arena4.json", "scenes/Arena5.json", "scenes/Arena6.json",
                                         "scenes/Arena7.json",
                                         "scenes/Grinder1.json", "scenes/Grinder2.json", "scenes/Grinder3.json",
                                         "scenes/GateYard.json", "scenes/ShadeWalk.json", "scenes/GlassYard.json",
                                         "scenes/Glasshouse.json", "scenes/LastLight.json"));

TEST_F(FramingTest, TheLiveRigFramesTheBaseAndABlendKeepsTheCharacterInView) {
    StartArena();
    ASSERT_FALSE(HasFatalFailure());
    Kestrun::Managers::Events::EventRunner::LevelStart();
    Seconds(1.5);
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    auto* framing = CameraManager::Find()->Vcams[0]->GetComponent<CameraFraming>();
    ASSERT_NE(framing, nullptr);
    EXPECT_GE(FloorRows(*main, *framing), 0.9f);
    const Vector3 feet = Movement()->transform()->position();
    EXPECT_TRUE(OnScreen(*main, feet));

    // Walking up out of the base and stopping, then back: every switch of shot (rest and move,
    // in and out of the base) blends, and the character is on screen in every frame of it.
    auto watch = [&](int frames, const char* what) {
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            const Vector3 at = Movement()->transform()->position();
            ASSERT_TRUE(OnScreen(*main, at)) << what << ", frame " << f << ", camera " << ActiveCamera();
            ASSERT_TRUE(OnScreen(*main, at + Vector3(0, 2.5f, 0))) << what << ", frame " << f;
        }
    };
    std::vector<int> seen;
    auto note = [&] {
        if (seen.empty() || seen.back() != ActiveCamera()) seen.push_back(ActiveCamera());
    };
    note(); // at rest in the base
    for (int f = 0; f < 150; ++f) {
        Push(40, 300);
        note();
        ASSERT_NO_FATAL_FAILURE(watch(1, "walking up"));
    }
    Release();
    note();
    ASSERT_NO_FATAL_FAILURE(watch(60, "stopped"));
    note();
    {
        // Standing still keeps the shot; a rule changed meanwhile frames it anew at once.
        engine::GameObject* active = CameraManager::Find()->Vcams[static_cast<size_t>(ActiveCamera())].get();
        auto* f = active->GetComponent<CameraFraming>();
        auto* v = active->GetComponent<engine::VirtualCamera>();
        const Vector3 held = v->followOffset;
        Frames(1);
        EXPECT_EQ(v->followOffset, held);
        const float margin = f->edgeMargin;
        f->edgeMargin = 0.45f;
        Frames(1);
        const Vector3 feet = Movement()->transform()->position();
        const CameraFraming::Shot shot = f->Frame(feet, f->authoredFollowOffset(), f->authoredLookAtOffset(),
                                                  v->fieldOfView, static_cast<float>(kW) / static_cast<float>(kH));
        EXPECT_EQ(v->followOffset, shot.position - feet);
        EXPECT_NE(v->followOffset, held) << "the wider margin moves the camera";
        f->edgeMargin = margin;
        Frames(1);
        EXPECT_EQ(v->followOffset, held);
    }
    for (int f = 0; f < 150; ++f) {
        Push(40, -300);
        note();
        ASSERT_NO_FATAL_FAILURE(watch(1, "walking back"));
    }
    Release();
    ASSERT_NO_FATAL_FAILURE(watch(60, "home"));
    note();
    // Every one of the four shots was shown on the way.
    for (int cam : {0, 1, 2, 3}) EXPECT_NE(std::find(seen.begin(), seen.end(), cam), seen.end()) << cam;
}

// The HUD leaves the play area ahead of the character free: no visible HUD graphic overlaps the
// part of the screen the character walks into (a third of the screen's height above its feet,
// a third of its width round it) during a match.
TEST_F(FramingTest, NoHudGraphicCoversThePlayAreaAheadOfTheCharacter) {
    StartArena();
    ASSERT_FALSE(HasFatalFailure());
    Kestrun::Managers::Events::EventRunner::LevelStart();
    Seconds(2.0); // the game panel has faded in, the leaderboard is in place
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    const Vector3 feet = main->WorldToScreenPoint(Movement()->transform()->position());
    const engine::Rect ahead{feet.x - kW / 6.f, feet.y + 60.f, kW / 3.f, kH / 3.f};
    int checked = 0;
    for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>()) {
        const engine::Canvas* canvas = g->canvas();
        if (!canvas || canvas->renderMode == engine::RenderMode::WorldSpace) continue;
        if (g->effectiveAlpha() <= 0.01f || g->color.a <= 0.01f) continue; // not seen (the stick's area)
        auto* image = dynamic_cast<engine::Image*>(g);
        if (image && image->sprite && image->sprite->path == "sprites/Iris.png") continue; // open: clear inside
        const auto c = g->rectTransform()->GetWorldCorners();
        const engine::Rect r{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x),
                             std::fabs(c[2].y - c[0].y)};
        ++checked;
        const bool overlaps = r.x < ahead.x + ahead.width && ahead.x < r.x + r.width && r.y < ahead.y + ahead.height &&
                              ahead.y < r.y + r.height;
        EXPECT_FALSE(overlaps) << g->gameObject()->name() << " at " << r.x << ", " << r.y << " (" << r.width << " x "
                               << r.height << ")";
    }
    EXPECT_GT(checked, 10); // the clock, the level pill, the leaderboard's bars ...
}

} // namespace
} // namespace playertest
