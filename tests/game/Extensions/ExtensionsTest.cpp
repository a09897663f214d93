// The small utility types and extensions.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Random.hpp"
#include "game/Extensions/ComponentExtension.hpp"
#include "game/Extensions/LayerMaskExtension.hpp"
#include "game/Extensions/ListExtension.hpp"
#include "game/Extensions/RigidbodyExtension.hpp"
#include "game/Utility/MirvVector2Int.hpp"
#include "game/Utility/SimpleRotator.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace Kestrun::Extensions;
using ::testing::ElementsAre;

namespace {

// These tests pin down small rules that callers can depend on: how many random draws a shuffle
// takes, which entry a removal hits, how layers wrap, how floats are cut, which children a search
// returns and how far a rotator turns. The shuffle test works on the engine's one global
// generator, so it seeds it before each comparison, and the later shuffles carry on from that
// state. Only the component test needs a running engine.
TEST(ListExtensionTest, ShuffleDrawsOncePerPositionAndKeepsTheEntries) {
    for (size_t n : {0u, 1u, 2u}) {
        SCOPED_TRACE(n);
        std::vector<int> list(n);
        for (size_t i = 0; i < n; ++i)
            list[i] = static_cast<int>(i);
        // The generator's state after exactly the expected draws: none, or one from {0, 1}.
        engine::Random::InitState(5);
        // Two entries need one draw, and the upper bound is exclusive, so this gives 0 or 1. Lists
        // of none or one must leave the generator alone.
        if (n == 2)
            engine::Random::Range(0, 2);
        // A copy, taken before the generator is seeded again; a reference would follow the shuffle
        // and always compare equal.
        const std::mt19937_64 expected = engine::Random::Generator();
        engine::Random::InitState(5);
        EXPECT_EQ(&ListExtension::Shuffle(list), &list);
        EXPECT_TRUE(engine::Random::Generator() == expected);
    }
    std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ListExtension::Shuffle(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    // Every order of three is reachable.
    std::set<std::vector<int>> seen;
    // With six equally likely orders, the chance that a given one is missing after 200 shuffles is
    // (5/6)^200, about 1 in 10^16.
    for (int i = 0; i < 200; ++i) {
        std::vector<int> three{0, 1, 2};
        seen.insert(ListExtension::Shuffle(three));
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(ListExtensionTest, SwapAndRemove) {
    std::vector<int> v{1, 2, 3, 2};
    ListExtension::Swap(v, 0, 2);
    EXPECT_THAT(v, ElementsAre(3, 2, 1, 2));
    // Only the first match goes: 3, 2, 1, 2 becomes 3, 1, 2. The value asked for is returned even
    // when the list does not hold it, as with 9 below.
    EXPECT_EQ(ListExtension::Mirv_Remove(v, 2), 2);
    EXPECT_THAT(v, ElementsAre(3, 1, 2));
    EXPECT_EQ(ListExtension::Mirv_Remove(v, 9), 9);
    EXPECT_THAT(v, ElementsAre(3, 1, 2));
}

TEST(SmallTypesTest, LayerMaskVectorAndDash) {
    // The layer number wraps at 32: 33 stands for bit 1, which is set in 0b10, and 32 for bit 0,
    // which is not. Layer 31 is the sign bit, so its mask is a negative number and must still
    // match.
    EXPECT_TRUE(LayerMaskExtension::Contains(0b10, 33));
    EXPECT_FALSE(LayerMaskExtension::Contains(0b10, 32));
    EXPECT_TRUE(LayerMaskExtension::Contains(static_cast<int32_t>(0x80000000u), 31));

    // Cut towards zero, so -2.9 becomes -2 where rounding down would give -3.
    Kestrun::Utility::MirvVector2Int v(engine::Vector2(2.9f, -2.9f));
    EXPECT_EQ(v.X, 2);
    EXPECT_EQ(v.Y, -2);
    v.Add({1, 1});
    EXPECT_EQ(v.GetVector2(), engine::Vector2(3.f, -1.f));

    // Stands in for a rigid body and records each force; RandomDash accepts any type with a
    // suitable AddForce.
    struct Body {
        std::vector<engine::Vector3> forces;
        void AddForce(const engine::Vector3& f) { forces.push_back(f); }
    } body;
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 50; ++i)
        RigidbodyExtension::RandomDash(body, 2.f, 5.f);
    for (const auto& f : body.forces)
        for (int a = 0; a < 3; ++a) {
            // The range holds for the size of each axis on its own, with either sign, so no axis
            // is ever left at zero.
            EXPECT_GE(std::abs(f[a]), 2.f);
            EXPECT_LE(std::abs(f[a]), 5.f);
            (f[a] < 0 ? sawNegative : sawPositive) = true;
        }
    EXPECT_TRUE(sawNegative && sawPositive);
}

class Marker : public engine::MonoBehaviour {};

class ComponentsTest : public testing_support::EngineTest {};

TEST_F(ComponentsTest, ChildrenWithoutTheParentsOwnAndARotatorTurnsAtItsSpeed) {
    auto* root = engine::GameObject::Create("root");
    auto* own = root->AddComponent<Marker>();
    auto* a = engine::GameObject::Create("a", root)->AddComponent<Marker>();
    auto* hidden = engine::GameObject::Create("hidden", root);
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    auto* b = engine::GameObject::Create("b", a->gameObject())->AddComponent<Marker>();
    // The search goes below direct children, as b sits under a. It leaves out the caller's own
    // Marker and the one on the inactive object.
    auto found = ComponentExtension::GetComponentsInChildrensWithoutParent<Marker>(*own);
    EXPECT_THAT(found, ElementsAre(a, b));

    // Two frame lengths over the same 0.4 seconds, 24 frames or 10, must both turn 90 * 0.4 = 36
    // degrees; a fixed step per frame would fail one of them.
    for (double frame : {1.0 / 60, 1.0 / 25}) {
        auto* spinner = engine::GameObject::Create("spinner");
        spinner->AddComponent<Kestrun::Utility::SimpleRotator>()->rotationSpeed = {0.f, 90.f, 0.f};
        Frames(1); // Start
        const float before = spinner->transform()->eulerAngles().y;
        const int frames = static_cast<int>(std::lround(0.4 / frame));
        for (int i = 0; i < frames; ++i)
            engine->Frame(frame);
        EXPECT_NEAR(spinner->transform()->eulerAngles().y - before, 36.f, 0.1f);
    }
}

} // namespace
