// Transform math: world/local conversion through parents, rotations, re-parenting.

#include "TestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"

#include <functional>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineTest {};

// Compares by the length of the difference, so eps bounds the error of the whole vector, not of
// each component. On failure it prints both vectors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_LT(glm::length(a - b), eps) << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << ","
                                       << b.y << "," << b.z << ")";
}

TEST_F(TransformTest, WorldValuesGoThroughTheParentChain) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* child = GameObject::Create("c", parent->gameObject())->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale(Vector3(2));
    child->SetLocalPosition({0, 0, 1});
    // +Z of a parent turned 90 degrees about Y points along +X; scale 2 doubles the offset.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    child->SetPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0). The turn about Y leaves it alone and dividing
    // by the scale of 2 gives 2.5.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    Transform* c = GameObject::Create("c")->transform();
    a->SetPosition({1, 2, 3});
    a->SetEulerAngles({0, 45, 0});
    c->SetPosition({5, 0, 0});
    c->SetParent(a, true);
    ExpectNear(c->position(), {5, 0, 0});
    c->SetParent(b, false);
    // With false the local pose is kept instead of the world pose. The new parent b still sits
    // unrotated at the origin, so local and world positions coincide.
    ExpectNear(c->localPosition(), c->position());
    EXPECT_EQ(b->childCount(), 1);
    EXPECT_EQ(a->childCount(), 0);
    // A parent cannot move under its own child.
    b->SetParent(c);
    // c is a child of b by now, so the call would close a loop. It must leave b at the root and
    // log the reason.
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot become its own descendant"));
    EXPECT_EQ(a->Find("nothing"), nullptr);
    c->gameObject()->SetName("C");
    // The lookup must go by the current name, since c was renamed after it was attached.
    EXPECT_EQ(b->Find("C"), c);
}

// The edit counts let a consumer skip a pass when nothing changed: every kind of edit must
// bump them, and reads must not.
TEST_F(TransformTest, EditCountsGrowWithEveryEditAndNoRead) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    // The order matters: the last entry detaches b from the parent that the entry before it set.
    // Each entry changes a value, so none can pass as a repeat of the current state.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"SetLocalPosition", [&] { a->SetLocalPosition({1, 0, 0}); }},
        {"SetLocalRotation", [&] { a->SetLocalEulerAngles({0, 30, 0}); }},
        {"SetLocalScale", [&] { a->SetLocalScale(Vector3(2)); }},
        {"SetPosition", [&] { b->SetPosition({0, 3, 0}); }},
        {"SetParent", [&] { b->SetParent(a, false); }},
        {"SetParent back to the root", [&] { b->SetParent(nullptr, true); }},
    };
    for (const auto& [what, edit] : edits) {
        const uint64_t before = Transform::editCount();
        edit();
        EXPECT_GT(Transform::editCount(), before) << what;
    }
    // A fresh baseline taken after the last edit, so that only the reads below could move the
    // count.
    const uint64_t before = Transform::editCount();
    (void)a->position();
    (void)b->localToWorldMatrix();
    (void)a->lossyScale();
    EXPECT_EQ(Transform::editCount(), before) << "reads";

    const uint64_t layers = GameObject::layerEditCount();
    a->gameObject()->SetLayer(a->gameObject()->layer());
    EXPECT_EQ(GameObject::layerEditCount(), layers) << "the same layer again";
    a->gameObject()->SetLayer(5);
    EXPECT_GT(GameObject::layerEditCount(), layers);
}

TEST_F(TransformTest, RotationsLookAtAndEulerRoundTrip) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), {0, 0, -1});
    ExpectNear(t->up(), {0, 1, 0});
    t->LookAt(Vector3(3, 0, 0));
    ExpectNear(t->forward(), {1, 0, 0});
    // The scalar part comes first, so this is the identity. It clears the LookAt result, and the
    // turns below start from +Z.
    t->SetRotation(Quaternion(1, 0, 0, 0));
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0});
    t->Rotate({-90, 0, 0}); // about its own (now turned) X axis: pitch up
    ExpectNear(t->forward(), {0, 1, 0});
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(80, 0, 0), Vector3(0, 270, 15)}) {
        t->SetEulerAngles(e);
        // One rotation can have several Euler triples, so the angles themselves are not compared.
        // Matching both forward and up pins down the whole orientation.
        ExpectNear(QuatFromEuler(t->eulerAngles()) * Vec3::forward, QuatFromEuler(e) * Vec3::forward);
        ExpectNear(QuatFromEuler(t->eulerAngles()) * Vec3::up, QuatFromEuler(e) * Vec3::up);
    }
}

TEST_F(TransformTest, RandomRangesAndSeeding) {
    Random::InitState(7);
    const float first = Random::value();
    Random::InitState(7);
    EXPECT_EQ(Random::value(), first) << "same seed, same sequence";
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = Random::Range(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6) << "the integer range excludes its max";
        // Remembers whether 3 ever came up in the 2000 draws, which shows that the minimum is
        // included.
        sawMin |= r == 3;
        const float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
        // The small slack allows for float rounding in the length of a point near the surface.
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.f + 1e-6f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range returns its minimum, even though the maximum is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
