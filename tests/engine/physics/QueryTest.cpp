// Ray casts and overlap queries.

#include "PhysicsFixture.hpp"

#include <algorithm>

namespace physics_test {
namespace {

// Sorted so that comparisons don't depend on the order in which a query reports colliders.
// Duplicates are kept, so a collider reported twice fails the comparison.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
}

// The colliders are stacked on the y axis: Floor has its top at 0, Crate spans 1.5 to 2.5 and Mist
// 4 to 6. No step is run, so the queries must find colliders that were only just added.
TEST_F(PhysicsTest, RaycastHonoursTheLayerMaskAndTriggerOption) {
    const int blocks = 7;
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 6);
    Rigidbody* crate = Crate("Crate", {0, 2, 0}, blocks);
    crate->SetIsKinematic(true);
    StaticBox("Mist", {0, 5, 0}, {2, 2, 2}, true);

    RaycastHit hit;
    // The direction has length 3 on purpose: the distance must still come out in world units, 10 -
    // 2.5 = 7.5, and not as a multiple of the direction (2.5). The mask also has to pass over
    // Mist, which is nearer but on layer 0.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -3, 0}, hit, 20.f, 1 << blocks));
    EXPECT_EQ(hit.collider.get(), crate->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), crate);
    EXPECT_EQ(hit.transform.get(), crate->transform());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f, 1 << 6));
    EXPECT_EQ(hit.collider->name(), "Floor");
    // The same hit held the crate's body a moment ago, so a query must clear the field when the
    // collider has no body.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.f, 1 << 3)) << "no collider on layer 3";
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 9.f, 1 << 6)) << "the floor is beyond reach";

    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "Mist") << "triggers are hit by default";
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Crate");

    // The results must come nearest first, with top faces at distances 4, 7.5 and 10 from the
    // origin of the ray.
    const auto all = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 20.f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Mist");
    EXPECT_EQ(all[1].collider->name(), "Crate");
    EXPECT_EQ(all[2].collider->name(), "Floor");
}

// Only static solids count: bodies and triggers on the way are passed over. A collider whose body
// is switched off is static again, and counts.
TEST_F(PhysicsTest, RaycastStaticSolidFindsOnlyStaticSolids) {
    // One target lies in each direction from the ray origin (0, 1, 0), with its near face 4.5
    // away, so each case below meets a single candidate.
    StaticBox("Wall", {0, 1, 5}, {10, 2, 1}, false, 6);
    StaticBox("Mist", {0, 1, -5}, {10, 2, 1}, true);
    Crate("Crate", {5, 1, 0});
    GameObject* parked = Make("Parked", {-5, 1, 0});
    parked->AddComponent<BoxCollider>();
    parked->AddComponent<Rigidbody>()->SetEnabled(false);
    Steps(1);
    struct Case {
        const char* what;
        Vector3 direction;
        int mask;
        bool expected;
    } cases[] = {
        {"a wall", {0, 0, 1}, Physics::kAllLayers, true},
        {"a wall on a layer left out", {0, 0, 1}, ~(1 << 6), false},
        {"a trigger", {0, 0, -1}, Physics::kAllLayers, false},
        {"a body", {1, 0, 0}, Physics::kAllLayers, false},
        {"a switched-off body's collider", {-1, 0, 0}, Physics::kAllLayers, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::RaycastStaticSolid({0, 1, 0}, c.direction, 20.f, c.mask), c.expected) << c.what;
    EXPECT_FALSE(Physics::RaycastStaticSolid({0, 1, 0}, {0, 0, 1}, 3.f)) << "the wall is beyond reach";
}

// The yes-or-no casts answer boxes they clearly meet or miss by their own test; over a fan of
// rays that graze edges and corners, end at faces or start inside, they agree with the rays that
// report their hits.
TEST_F(PhysicsTest, YesOrNoRaysAgreeWithTheRaysThatReportHits) {
    StaticBox("Floor", {0, -0.5f, 0}, {6, 1, 6});
    StaticBox("Turned", {3, 1, 2}, {1, 2, 3})->transform()->SetEulerAngles({20, 35, 10});
    StaticBox("Mist", {-2, 1, -2}, {2, 2, 2}, true);
    Rigidbody* crate = Crate("Crate", {-1, 0.5f, 1.5f});
    crate->SetIsKinematic(true);
    crate->transform()->SetEulerAngles({0, 30, 0});
    Make("Post", {1, 1, -2})->AddComponent<CapsuleCollider>();
    int hits = 0, misses = 0;
    for (int i = 0; i < 900; ++i) {
        const float a = static_cast<float>(i) * 0.61803f, b = static_cast<float>(i % 37) / 37.f;
        const Vector3 from(4.f * std::cos(a * 3.1f), 0.3f + 3.f * b, 4.f * std::sin(a * 2.3f));
        const Vector3 to(3.1f * std::sin(a * 1.7f), -0.02f + 2.f * std::fmod(a, 1.f), 3.3f * std::cos(a * 1.3f));
        const Vector3 dir = to - from;
        const float reach = glm::length(dir) * (i % 3 == 0 ? 1.f : 1.4f);
        SCOPED_TRACE(i);
        RaycastHit hit;
        const bool any = Physics::Raycast(from, dir, hit, reach, Physics::kAllLayers, QueryTriggerInteraction::Ignore);
        EXPECT_EQ(Physics::Raycast(from, dir, reach, Physics::kAllLayers, QueryTriggerInteraction::Ignore), any);
        bool solid = false;
        for (const RaycastHit& h : Physics::RaycastAll(from, dir, reach))
            solid = solid || (!h.rigidbody && !h.collider->isTrigger());
        EXPECT_EQ(Physics::RaycastStaticSolid(from, dir, reach), solid);
        (any ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 150);
    EXPECT_GT(misses, 150);
}

// A query has to bring moved transforms and new colliders into the physics world itself, because
// no step runs between the edits and the casts.
TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    GameObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(1);
    wall->transform()->SetPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.f));
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10.f));
    GameObject* late = StaticBox("Late", {-5, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Names(Physics::OverlapSphere({-5, 0, 0}, 0.1f)), std::vector<std::string>{"Late"})
        << "a collider added this frame is found before any step";
    (void)late;
}

// Queries between two steps skip the pose pass when nothing changed since the last one; every
// kind of change made after a first query must still be seen by the next.
TEST_F(PhysicsTest, EveryChangeAfterAQueryIsSeenByTheNextQuery) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    wall->transform()->SetParent(holder->transform());
    Rigidbody* crate = Crate("Crate", {20, 0, 0});
    crate->SetIsKinematic(true);
    Steps(1);
    // Casts straight down from y = 5 to y = -5, so a unit box centred at y = 0 is hit only if it
    // covers this x.
    auto hitsAt = [](float x, int mask = -1) {
        return Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10.f, mask);
    };
    // The first query brings the poses up to date and the second finds nothing to do; the edits
    // below must each undo that state.
    ASSERT_TRUE(hitsAt(0));
    EXPECT_TRUE(hitsAt(0)) << "a second query with nothing changed";

    wall->transform()->SetPosition({5, 0, 0});
    EXPECT_FALSE(hitsAt(0));
    EXPECT_TRUE(hitsAt(5)) << "an object moved after a query";
    // The wall sits at local x = 5 under a holder at the origin, so moving the holder to 3 puts it
    // at 8 without touching the wall's own transform.
    holder->transform()->SetPosition({3, 0, 0});
    EXPECT_TRUE(hitsAt(8)) << "its parent moved after a query";
    EXPECT_FALSE(hitsAt(5));

    wall->SetLayer(3);
    EXPECT_FALSE(hitsAt(8, 1 << 0)) << "a layer changed after a query";
    EXPECT_TRUE(hitsAt(8, 1 << 3));

    // The target must show up in queries before the step that carries out the move, and the old
    // place at x = 20 must be empty at once.
    crate->MovePosition({-10, 0, 0});
    EXPECT_TRUE(hitsAt(-10)) << "a body given a move target after a query";
    EXPECT_FALSE(hitsAt(20));
    Steps(1);
    EXPECT_TRUE(hitsAt(-10)) << "the move holds after the step";
}

// Between two passes only the objects that follow an edited transform are looked at: every way
// a pose can change must still reach Bullet (an ancestor edited, a new parent edited after the
// move, a trigger carried by a falling body, more edits than the world keeps track of).
TEST_F(PhysicsTest, PosesEditedBetweenQueriesAreSeenThroughEveryChain) {
    // The chain is Top, Mid, Wall, all starting at x = 0, so an edit at the top has to travel down
    // two levels to reach the collider.
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid", top);
    GameObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    wall->transform()->SetParent(mid->transform());
    GameObject* other = GameObject::Create("Other");
    GameObject* spare = StaticBox("Spare", {30, 0, 0}, {1, 1, 1});
    Rigidbody* faller = Ball("Faller", {-20, 10, 0});
    GameObject* sensor = GameObject::Create("Sensor", faller->gameObject());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Steps(2);
    auto hitsAt = [](float x) { return Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10.f); };
    ASSERT_TRUE(hitsAt(0));

    top->transform()->SetPosition({2, 0, 0});
    EXPECT_TRUE(hitsAt(2)) << "a grandparent moved";
    EXPECT_FALSE(hitsAt(0));

    // Mid keeps its world x of 2 and Other is at the origin, so Mid's local x is 2 under the new
    // parent; moving Other to 6 then puts the wall at 8.
    mid->transform()->SetParent(other->transform());
    EXPECT_TRUE(hitsAt(2)) << "re-parented, keeping its world pose";
    other->transform()->SetPosition({6, 0, 0});
    EXPECT_TRUE(hitsAt(8)) << "the new parent moved";

    // Cycling y through 0 to 6 makes each write differ from the one before. The wall is edited
    // last, so its change must get through even after the record of edits has overflowed.
    for (int i = 0; i < 5000; ++i) spare->transform()->SetPosition({30, float(i % 7), 0});
    wall->transform()->SetPosition({-4, 0, 0});
    EXPECT_TRUE(hitsAt(-4)) << "more edits than are kept track of";
    EXPECT_FALSE(hitsAt(8));

    Steps(30);
    const Vector3 at = faller->transform()->position();
    ASSERT_LT(at.y, 9.f) << "the body fell";
    std::vector<Collider*> found;
    // Collide is passed so that the trigger is reported. The sensor has no body of its own: it
    // gets its pose from the falling parent, so it is found here only if that motion reached its
    // collider.
    Physics::OverlapSphere(at, 0.1f, found, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    EXPECT_NE(std::find(found.begin(), found.end(), sensor->GetComponent<Collider>()), found.end())
        << "the trigger riding on the falling body is where the body is";
}

// A collider switched off keeps its Bullet shape and takes it again when it comes back (a
// pooled block); a size or scale changed meanwhile must give it a new one.
TEST_F(PhysicsTest, AColliderComingBackHasTheSizeAndScaleItHasThen) {
    GameObject* box = StaticBox("Box", {0, 0, 0}, {2, 2, 2});
    GameObject* big = GameObject::Create("Big");
    big->transform()->SetLocalScale(Vector3(3));
    Steps(1);
    RaycastHit hit;
    // Gives the height of the box's top face at this x, or -1 on a miss, which is below the top of
    // any size used here.
    auto topAt = [&](float x) {
        return Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit, 20.f) ? hit.point.y : -1.f;
    };
    EXPECT_NEAR(topAt(0), 1.f, 1e-3f);

    box->SetActive(false);
    Steps(1);
    EXPECT_LT(topAt(0), 0.f) << "off";
    box->SetActive(true);
    EXPECT_NEAR(topAt(0), 1.f, 1e-3f) << "back unchanged";

    box->SetActive(false);
    // No query or step runs while the box is off, so the new size can only be picked up when it is
    // switched on: half of 4 gives a top at 2.
    box->GetComponent<BoxCollider>()->SetSize({4, 4, 4});
    box->SetActive(true);
    EXPECT_NEAR(topAt(0), 2.f, 1e-3f) << "resized while off";

    box->SetActive(false);
    // With false the local pose is kept, so the parent's scale applies: 4 * 3 / 2 = 6. Keeping the
    // world pose instead would cancel the scale and test nothing.
    box->transform()->SetParent(big->transform(), false);
    box->SetActive(true);
    EXPECT_NEAR(topAt(0), 6.f, 1e-3f) << "moved under a scaled parent while off";
    box->transform()->SetParent(nullptr, false);
    Steps(1);
    EXPECT_NEAR(topAt(0), 2.f, 1e-3f) << "moved out again while on";
}

TEST_F(PhysicsTest, OverlapQueriesFindExactlyTheCollidersInside) {
    // A row of unit crates at x = 0, 2, 4, 6 (faces at x +- 0.5), a trigger and a capsule.
    for (int i = 0; i < 4; ++i) Crate("C" + std::to_string(i), {2.f * i, 0, 0})->SetIsKinematic(true);
    StaticBox("Zone", {2, 3, 0}, {1, 1, 1}, true);
    auto* cap = Make("Pole", {0, 0, 4})->AddComponent<CapsuleCollider>();
    cap->SetHeight(4);
    cap->SetRadius(0.25f);
    cap->SetDirection(0); // lying along x: spans x = -2..2 at z = 4

    // The queries run while the table is being built, so each result is already fixed when the
    // loop compares it.
    struct Case {
        const char* what;
        std::vector<Collider*> found;
        std::vector<std::string> expected;
    };
    // Sizes sit just either side of a face. A sphere at x = 1 with radius 0.6 spans 0.4 to 1.6 and
    // crosses the faces at 0.5 and 1.5; with 0.4 it reaches neither. Box sizes are half extents: 3
    // +- 2.6 reaches 0.4 and 5.6, touching the end crates, while 3 +- 2.4 stops at 0.6 and 5.4.
    // Turned by 90 degrees, the long side runs along z from -0.2 to 4.2, and x from 1.4 to 1.6
    // just meets C1's face.
    const Case cases[] = {
        {"sphere reaching two crates", Physics::OverlapSphere({1, 0, 0}, 0.6f), {"C0", "C1"}},
        {"sphere between crates", Physics::OverlapSphere({1, 0, 0}, 0.4f), {}},
        {"sphere on the trigger", Physics::OverlapSphere({2, 3, 0}, 0.2f), {"Zone"}},
        {"trigger ignored", Physics::OverlapSphere({2, 3, 0}, 0.2f, Physics::kAllLayers,
                                                   QueryTriggerInteraction::Ignore), {}},
        {"sphere on the capsule's end", Physics::OverlapSphere({2.1f, 0, 4}, 0.2f), {"Pole"}},
        {"thin box across four crates", Physics::OverlapBox({3, 0, 0}, {2.6f, 0.1f, 0.1f}), {"C0", "C1", "C2", "C3"}},
        {"box short of the last crate", Physics::OverlapBox({3, 0, 0}, {2.4f, 0.1f, 0.1f}), {"C1", "C2"}},
        {"box turned to the z axis", Physics::OverlapBox({1.5f, 0, 2}, {2.2f, 0.1f, 0.1f}, QuatFromEuler({0, 90, 0})), {"C1", "Pole"}},
        {"layer not in the mask", Physics::OverlapSphere({1, 0, 0}, 0.6f, 1 << 5), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(c.found), c.expected) << c.what;
}

} // namespace
} // namespace physics_test
