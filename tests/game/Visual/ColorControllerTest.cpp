// ColorController alone: the shuffle, the two ways the background moves on, the material
// writes, and the block colour's blend.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "game/Visual/ColorController.hpp"
#include "engine/core/AllocationCounter.hpp"

#include <set>

namespace {

// With equal channels the red value alone tells which colour it is.
engine::Color Grey(float v) { return {v, v, v, 1.f}; }

// Entry i: block colour i/10, top (i+1)/10, bottom (i+2)/10, so every entry can be told apart.
std::shared_ptr<ColorPalette> Palette(int n) {
    auto p = std::make_shared<ColorPalette>();
    // Entry 1 gets block 0.1, top 0.2 and bottom 0.8. The extra half keeps the bottoms apart from
    // the tops and block colours of these small palettes.
    for (int i = 0; i < n; ++i)
        p->colors.push_back({Grey(i / 10.f), Grey((i + 1) / 10.f), Grey((i + 2) / 10.f + 0.5f)});
    return p;
}

// Turns a colour back into its index in Palette(): a block red of 0.2 gives 2. Rounding before the
// cast absorbs the float error of the division by ten.
int EntryOf(const ColorBP& e) { return static_cast<int>(std::lround(e.blockColor.r * 10.f)); }

class ColorControllerTest : public testing_support::EngineTest {
protected:
    // Builds a controller ready to run. The object stays inactive while the fields are filled, so
    // the component starts only once its palette, speeds and material are in place.
    ColorController* Make(std::shared_ptr<ColorPalette> palette, float speed = 1.f, float delta = 0.1f) {
        engine::GameObject* go = engine::GameObject::Create("Palette");
        go->SetActive(false);
        auto* c = go->AddComponent<ColorController>();
        c->colorPalette = std::move(palette);
        c->bgTransitionSpeed = speed;
        c->delta = delta;
        c->backgroundMat = std::make_shared<engine::Material>(engine::ShaderKind::Background);
        go->SetActive(true);
        return c;
    }
};

TEST_F(ColorControllerTest, TheShuffleMovesEveryEntryAndLeavesTheAssetAlone) {
    std::set<std::vector<int>> seen;
    // Forty seeds give both possible orders the chance to turn up, as the exact comparison with
    // the set below requires.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        auto palette = Palette(3);
        ColorController* c = Make(palette);
        std::vector<int> order;
        for (const auto& e : c->colors())
            order.push_back(EntryOf(e));
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(order[static_cast<size_t>(i)], i) << "seed " << seed;
        seen.insert(order);
        EXPECT_EQ(EntryOf(palette->colors[0]), 0);
        EXPECT_EQ(EntryOf(palette->colors[2]), 2);
        engine::DestroyImmediate(c->gameObject());
    }
    // Only the two single cycles: B, C, A and C, A, B.
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}}));

    // With two entries the only order that moves both is the swap.
    ColorController* two = Make(Palette(2));
    EXPECT_EQ(EntryOf(two->colors()[0]), 1);
    EXPECT_EQ(EntryOf(two->colors()[1]), 0);
}

TEST_F(ColorControllerTest, TwoEntriesAlternateEveryFiveSecondsAndTheMaterialFollows) {
    ColorController* c = Make(Palette(2), 0.5f);
    // This is the controller's own shuffled list, so e[0] here is the palette's entry 1. Expected
    // colours are taken from it and not from the palette.
    const auto& e = c->colors();
    // Aimed at entry 1 from the start, and again by the first step.
    EXPECT_EQ(c->bgTopColor(), e[0].TopColor);
    EXPECT_EQ(c->topBGTo(), e[1].TopColor);
    EXPECT_EQ(c->bgIndexFrom(), 0);
    EXPECT_EQ(c->bgIndexTo(), 1);
    // Steps are compared with this starting value, because the controller may have counted some
    // while starting.
    const int start = c->steps();
    // 4.9 s falls just short of the five-second change and 5.1 s just past it. The later waits end
    // at 10.1 and 15.1 s, each one change further on, so the target goes 1, 0, 1.
    Seconds(4.9);
    EXPECT_EQ(c->steps(), start);
    Seconds(0.2);
    EXPECT_EQ(c->steps(), start + 1);
    EXPECT_EQ(c->bottomBGTo(), e[1].BottomColor);
    Seconds(5.0);
    EXPECT_EQ(c->bottomBGTo(), e[0].BottomColor);
    Seconds(5.0);
    EXPECT_EQ(c->bottomBGTo(), e[1].BottomColor);
    // The shown colours are what the material holds, eased part of the way.
    EXPECT_EQ(c->backgroundMat->GetColor("_TopColor"), c->bgTopColor());
    EXPECT_EQ(c->backgroundMat->GetColor("_BottomColor"), c->bgBottomColor());
    // At speed 0.5 the bottom colour cannot have arrived in the tenth of a second since the last
    // change.
    EXPECT_NE(c->bgBottomColor(), c->bottomBGTo());
}

TEST_F(ColorControllerTest, ATransitionFastEnoughToArriveMovesOnEveryFrame) {
    ColorController* c = Make(Palette(3), 120.f); // 120 x 1/60 s >= 1
    for (int f = 0; f < 4; ++f) {
        // Read before the frame, because the same frame that reaches this target also replaces it
        // with the next one.
        const engine::Color target = c->bottomBGTo();
        const int before = c->steps();
        Frames(1);
        EXPECT_EQ(c->bgBottomColor(), target) << "frame " << f;
        EXPECT_EQ(c->steps(), before + 1) << "frame " << f;
        EXPECT_EQ(c->backgroundMat->GetColor("_BottomColor"), target);
    }
}

TEST_F(ColorControllerTest, BlockColourBlendsByDeltaThenStepsOnToTheNextEntry) {
    ColorController* c = Make(Palette(3), 1.f, 0.25f);
    const auto& e = c->colors();
    const float from = e[0].blockColor.r, to = e[1].blockColor.r;
    // Each BlockColor() call returns the current blend and then moves it on by delta, so the call
    // itself changes state. With delta 0.25 five calls go from e[0] to e[1] in quarters.
    for (float blend : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
        EXPECT_NEAR(c->BlockColor().r, from + (to - from) * blend, 1e-6f) << blend;
    // The sixth call still shows e[1], now as the start of the next pair, so the colour does not
    // jump where the pairs meet.
    EXPECT_EQ(c->BlockColor(), e[1].blockColor);
    EXPECT_EQ(c->blockIndexFrom(), 1);
    EXPECT_EQ(c->blockIndexTo(), 2);
}

TEST_F(ColorControllerTest, TheFrameWorkAllocatesNothing) {
    if (!engine::AllocationsCounted())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    ColorController* c = Make(Palette(3), 120.f); // moves on every frame, the busiest path
    c->Update(); // the material's two properties exist from here on
    const long long before = static_cast<long long>(engine::AllocationCount());
    for (int i = 0; i < 100; ++i)
        c->Update();
    EXPECT_EQ(static_cast<long long>(engine::AllocationCount()) - before, 0);
}

TEST(ColorPaletteTest, FixColorAlphaSetsEveryAlphaTo255) {
    auto p = Palette(2);
    p->FixColorAlpha();
    for (const auto& e : p->colors) {
        EXPECT_EQ(e.blockColor.a, 255.f);
        EXPECT_EQ(e.TopColor.a, 255.f);
        EXPECT_EQ(e.BottomColor.a, 255.f);
        // Only alpha is raised to 255; the colour channels keep their small values.
        EXPECT_LT(e.TopColor.r, 1.f);
    }
}

} // namespace
