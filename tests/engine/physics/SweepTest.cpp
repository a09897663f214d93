// Swept character moves: a character moved step by step by game code (walking ahead, backing
// away, sliding at an angle) stops at walls, corners and the floor's edge, or slides along them,
// and never passes them.

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

enum class Obstacle { Wall, Corner, Edge, Beam, Curb };
enum class Move { Walk, BackAway, Slide };

struct SweepCase {
    const char* name;
    Obstacle obstacle;
    Move move;
    Vector3 step;  // one frame's move
    float endX;    // where the character's centre ends (within 0.06)
    float minEndZ, maxEndZ;
};

class SweepTest : public PhysicsTest {
protected:
    // A floor whose edge is at x = 5; walls (when asked) just inside it along x = 5 and z = 5;
    // or, along x = 5, a beam at head height or a knee-high curb (met by the capsule's ends).
    void Build(Obstacle o) {
        for (GameObject* go : built) DestroyImmediate(go);
        built.clear();
        const float floorEnd = o == Obstacle::Edge ? 5.f : 20.f;
        built.push_back(StaticBox("Floor", {(floorEnd - 20.f) / 2.f, -0.5f, 0}, {floorEnd + 20.f, 1, 40}));
        if (o == Obstacle::Beam) built.push_back(StaticBox("Beam", {5.f, 2.05f, 0}, {1, 1, 40}));
        else if (o == Obstacle::Curb) built.push_back(StaticBox("Curb", {5.f, 0.2f, 0}, {1, 0.5f, 40}));
        else if (o != Obstacle::Edge) built.push_back(StaticBox("WallX", {5.f, 1, 0}, {1, 2, 40}));
        if (o == Obstacle::Corner) built.push_back(StaticBox("WallZ", {0, 1, 5.f}, {40, 2, 1}));
    }
    std::vector<GameObject*> built;
    static CharacterSweep Character(Move m) {
        CharacterSweep s;
        s.radius = 0.5f;
        s.height = 2.f;
        s.center = {0, 1, 0};
        s.floorProbe = 1.f;
        s.response = m == Move::BackAway ? SweepResponse::Stop : SweepResponse::Slide;
        return s;
    }
};

TEST_F(SweepTest, MovesStopOrSlideAtWallsCornersAndTheEdge) {
    // Wall faces at x = 4.5 and z = 4.5 (4.5 - radius - skin = 3.98); the floor's edge at x = 5.
    // Walking slides along what it meets; backing away stops at the first contact.
    const Vector3 ahead(0.05f, 0, 0), diagonal(0.05f, 0, 0.05f);
    const std::vector<SweepCase> cases = {
        {"walk into a wall", Obstacle::Wall, Move::Walk, ahead, 3.98f, 0.f, 0.f},
        {"back away into a wall", Obstacle::Wall, Move::BackAway, ahead, 3.98f, 0.f, 0.f},
        {"slide along a wall", Obstacle::Wall, Move::Slide, diagonal, 3.98f, 6.f, 20.f},
        {"walk into a corner", Obstacle::Corner, Move::Walk, Vector3(0.05f, 0, 0.02f), 3.98f, 3.92f, 4.f},
        {"back away into a corner", Obstacle::Corner, Move::BackAway, diagonal, 3.96f, 3.9f, 4.f},
        {"slide into a corner", Obstacle::Corner, Move::Slide, Vector3(0.02f, 0, 0.05f), 3.98f, 3.92f, 4.f},
        {"walk to the edge", Obstacle::Edge, Move::Walk, ahead, 4.97f, 0.f, 0.f},
        {"back away to the edge", Obstacle::Edge, Move::BackAway, ahead, 4.97f, 0.f, 0.f},
        {"slide along the edge", Obstacle::Edge, Move::Slide, diagonal, 4.97f, 6.f, 20.f},
        {"walk into a beam at head height", Obstacle::Beam, Move::Walk, ahead, 3.98f, 0.f, 0.f},
        {"walk into a curb", Obstacle::Curb, Move::Walk, ahead, 4.f, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.obstacle);
        const CharacterSweep sweep = Character(c.move);
        const Vector3 step = c.step;
        Vector3 at(0);
        float furthest = 0;
        for (int i = 0; i < 400; ++i) {
            at = Physics::SweepCharacter(at, step, sweep);
            furthest = std::max(furthest, at.x);
        }
        EXPECT_NEAR(at.x, c.endX, 0.06f);
        EXPECT_LE(furthest, c.endX + 0.06f) << "passed the obstacle on the way";
        EXPECT_GE(at.z, c.minEndZ - 0.05f);
        EXPECT_LE(at.z, c.maxEndZ + 0.05f);
        EXPECT_EQ(at.y, 0.f);
    }
}

TEST_F(SweepTest, OnlyStaticSolidsStopIt) {
    Floor();
    StaticBox("Mist", {2, 1, 0}, {1, 2, 4}, true);
    Crate("Crate", {3, 0.5f, 0})->SetIsKinematic(true);
    CharacterSweep s;
    const Vector3 end = Physics::SweepCharacter({0, 0, 0}, {6, 0, 0}, s);
    EXPECT_NEAR(end.x, 6.f, 1e-4f) << "triggers and bodies are left to the simulation";
    StaticBox("Wall", {8, 1, 0}, {1, 2, 4}, false, 3);
    s.layerMask = ~(1 << 3);
    EXPECT_NEAR(Physics::SweepCharacter(end, {4, 0, 0}, s).x, 10.f, 1e-4f) << "a wall off the mask";
    s.layerMask = -1;
    EXPECT_NEAR(Physics::SweepCharacter(end, {4, 0, 0}, s).x, 7.5f - 0.5f - 0.02f, 1e-3f);
}

// The floor check answers boxes it clearly meets or misses by its own slab test: wherever it
// lands (inside faces, across edges, over a block, over a turned floor piece), its answer is
// the one Bullet's own ray gives.
TEST_F(SweepTest, TheFloorCheckAgreesWithBulletsRay) {
    StaticBox("Floor", {-15, -0.5f, 0}, {40, 1, 40}); // its edge at x = 5
    GameObject* turned = StaticBox("Turned", {9, -0.5f, 0}, {4, 1, 4});
    turned->transform()->SetEulerAngles({0, 30, 0});
    GameObject* low = StaticBox("Low", {6, -0.6f, 0}, {1, 1, 6}); // top at y = -0.1, in the gap
    low->transform()->SetEulerAngles({0, 0, 12});
    Rigidbody* crate = Crate("Crate", {2, 0.5f, 0});
    crate->SetIsKinematic(true);
    crate->transform()->SetEulerAngles({0, 45, 0});
    CharacterSweep s;
    s.radius = 0.3f;
    s.height = 2.f;
    s.center = {0, 1, 0};
    s.floorProbe = 1.f;
    s.response = SweepResponse::Stop;
    std::vector<float> xs;
    for (float x = 0.5f; x < 12.f; x += 0.0137f) xs.push_back(x);
    for (float edge : {5.f, 2.f + 0.70711f, 2.f - 0.70711f})
        for (float x = edge - 0.03f; x <= edge + 0.03f; x += 0.0011f) xs.push_back(x);
    int floors = 0, none = 0;
    for (float z : {0.f, 0.3f, 1.9f, 2.49f, 3.01f}) {
        for (float x : xs) {
            const Vector3 at(x, 0, z), step(1e-3f, 0, 0);
            RaycastHit hit;
            const bool floor = Physics::Raycast(at + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), hit, 1.5f) && !hit.rigidbody;
            const Vector3 end = Physics::SweepCharacter(at - step, step, s);
            EXPECT_EQ(end == at, floor) << "at x " << x << ", z " << z;
            (floor ? floors : none) += 1;
        }
    }
    EXPECT_GT(floors, 100);
    EXPECT_GT(none, 100);
}

} // namespace
} // namespace physics_test
