/*
 * Drives an Animator through its parameters, states and clock, and checks the pose that comes out.
 * Most tests take an animator from Make, set parameters or call Play, may let time pass with
 * Seconds, Frames or Advance, then read Pose, normalizedTime or the state name. Pose combines the
 * current state, its time and the parameters, so several tests neutralise the other influences
 * first, with Idle off and Size at 25. The curve reader is tested without an engine, and the last
 * test builds its own engine and controller in code.
 */
#include "TestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Assets.hpp"

using namespace engine;

namespace {

class AnimatorTest : public testing_support::EngineTest {
protected:
    // EXPECT_TRUE and not an ASSERT, because gtest's fatal asserts need a function returning void.
    // A failed load therefore records the error, returns null and lets the test run on.
    std::shared_ptr<AnimatorController> Character() {
        std::string err;
        auto c = engine->assets().Load<AnimatorController>("anim/Character.json", &err);
        EXPECT_TRUE(c) << err;
        return c;
    }
    Animator* Make(bool withController = true) {
        auto* go = GameObject::Create("Hero");
        auto* a = go->AddComponent<Animator>();
        if (withController) a->controller = Character();
        return a;
    }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    Animator* a = Make();
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_TRUE(a->GetBool("Idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("Size"), 10.f);

    a->SetBool("Run", true);
    a->SetBool("Idle", false);
    a->SetFloat("Size", 42.5f);
    a->SetInteger("Level", 3);
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_FALSE(a->GetBool("Idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("Size"), 42.5f);
    EXPECT_EQ(a->GetInteger("Level"), 3);

    a->SetTrigger("Hit");
    EXPECT_TRUE(a->IsTriggerSet("Hit"));
    a->ResetTrigger("Hit");
    EXPECT_FALSE(a->IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, NamesTheControllerDoesNotDeclareAreWarnedOnceAndIgnored) {
    Animator* a = Make();
    // Set twice on purpose: the count of 1 below shows that the warning is given per name, not per
    // call.
    a->SetBool("Jump", true);
    a->SetBool("Jump", true);
    a->SetFloat("Run", 2.f); // Run is a Bool
    a->Play("Dance");
    EXPECT_FALSE(a->HasParameter("Jump"));
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->currentStateName(), "Rest");
    EXPECT_EQ(log.Count("parameter \"Jump\" does not exist"), 1u);
    EXPECT_TRUE(log.Contains("parameter \"Run\" is a Bool, not a Float"));
    EXPECT_TRUE(log.Contains("state \"Dance\" does not exist"));
}

TEST_F(AnimatorTest, BareAnimatorKeepsAnyParameterAndState) {
    Animator* a = Make(false);
    a->SetBool("Run", true);
    a->SetFloat("Size", 3.f);
    a->Play("Earn");
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_FLOAT_EQ(a->GetFloat("Size"), 3.f);
    EXPECT_EQ(a->currentStateName(), "Earn");
    EXPECT_FLOAT_EQ(a->Pose().scale, 1.f);
    EXPECT_EQ(log.sink().lines.size(), 0u);
}

TEST_F(AnimatorTest, PlayPosesTheStateAtTheGivenNormalisedTime) {
    Animator* a = Make();
    a->speed = 0.f;
    a->Play("NewPicker", 0, 0.5f);
    EXPECT_EQ(a->currentStateName(), "NewPicker");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    a->SetBool("Idle", false);
    a->SetFloat("Size", 25.f); // x1 on the size curve
    // Size 25 contributes a factor of 1 (0.04 per unit), so 1.5 is the state's own scale at half
    // time.
    EXPECT_FLOAT_EQ(a->Pose().scale, 1.5f);
    // Posed past its end, a state that does not loop shows its last key.
    a->Play("NewPicker", 0, 1.4f);
    // Play keeps the time as given, even above 1, and only the pose is held at the last key. Time
    // that advances by itself stops at 1 instead.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.4f);
    EXPECT_FLOAT_EQ(a->Pose().scale, 2.5f);
}

TEST_F(AnimatorTest, PlayWithoutATimeRestartsOnlyAnotherState) {
    Animator* a = Make();
    a->Play("NewPicker", -1, 0.3f);
    a->Play("NewPicker");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.3f);
    a->Play("Spin");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
    // The repeated Play left the time at 0.3 but is still recorded, so the history has three
    // entries for two changes of state.
    EXPECT_EQ(a->stateHistory(), (std::vector<std::string>{"NewPicker", "NewPicker", "Spin"}));
}

TEST_F(AnimatorTest, TimeAdvancesBySpeedOverLengthEachFrame) {
    Animator* a = Make();
    a->Play("NewPicker", 0, 0.f); // 2 s long
    a->speed = 0.5f;
    Seconds(1.0);
    EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-3f);
    a->speed = 2.f;
    Seconds(2.0); // would be 2.25: clamps at the end
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.f);

    a->Play("Spin", 0, 0.f); // 0.5 s, loops
    a->speed = 1.f;
    Seconds(0.6);
    // 0.6 s over a 0.5 s loop is 1.2 lengths, and a looping state keeps the fraction, 0.2.
    EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-3f);
}

TEST_F(AnimatorTest, SpeedZeroHoldsThePoseWhileTheGameRuns) {
    Animator* a = Make();
    a->SetBool("Run", true);
    a->Play("NewPicker", 0, 0.25f);
    Frames(7); // the run bob is off its zero point
    a->speed = 0.f;
    const float held = a->normalizedTime();
    const AnimatorPose before = a->Pose();
    Seconds(1.3);
    const AnimatorPose after = a->Pose();
    // This and the last check keep the equalities from passing trivially: time had really moved
    // before the freeze, and the held bob is not 0.
    EXPECT_GT(held, 0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), held);
    EXPECT_FLOAT_EQ(after.scale, before.scale);
    EXPECT_FLOAT_EQ(after.bob, before.bob);
    EXPECT_GT(after.bob, 0.f);
}

TEST_F(AnimatorTest, SizeParameterMapsToScaleThroughItsCurve) {
    Animator* a = Make();
    a->SetBool("Idle", false); // no breathing on top
    a->Play("Rest");
    // Up to 100 the scale rises by 0.04 per unit, so 13 gives 0.52. Outside the curve the end
    // values hold: 250 still gives 4 and -5 gives 0.
    struct Case {
        float size, scale;
    } cases[] = {{0.f, 0.f}, {13.f, 0.52f}, {50.f, 2.f}, {100.f, 4.f}, {250.f, 4.f}, {-5.f, 0.f}};
    for (const auto& c : cases) {
        a->SetFloat("Size", c.size);
        EXPECT_NEAR(a->Pose().scale, c.scale, 1e-5f) << "Size " << c.size;
    }
}

TEST_F(AnimatorTest, RunBobsAndIdleBreathesOnlyWhileSet) {
    Animator* a = Make();
    a->SetFloat("Size", 25.f);
    a->SetBool("Idle", false);
    a->Advance(0.25f); // a quarter period of both motions
    EXPECT_FLOAT_EQ(a->Pose().bob, 0.f);
    EXPECT_FLOAT_EQ(a->Pose().scale, 1.f);

    a->SetBool("Run", true);
    // Run was off while the 0.25 s passed, yet the bob is at its peak at once: the motion's clock
    // runs regardless, and the Bool only decides whether Pose uses it.
    EXPECT_NEAR(a->Pose().bob, 0.2f, 1e-4f); // bounce peak
    a->SetBool("Run", false);
    a->SetBool("Idle", true);
    EXPECT_FLOAT_EQ(a->Pose().bob, 0.f);
    EXPECT_NEAR(a->Pose().scale, 1.f + 0.05f * std::sin(Mathf::PI * 0.25f), 1e-4f);
}

TEST_F(AnimatorTest, CounterPulsePlaysThenReturnsToRest) {
    Animator* a = Make();
    a->SetFloat("Size", 25.f);
    a->SetBool("Idle", false);
    a->Play("Earn");
    a->Advance(0.125f); // half way: the peak
    const AnimatorPose mid = a->Pose();
    EXPECT_NEAR(mid.scale, 1.3f, 1e-4f);
    EXPECT_NEAR(mid.pulse, 1.f, 1e-4f);
    EXPECT_EQ(mid.tint, (Color{1.f, 0.5f, 0.f, 1.f}));
    // Half of Earn took 0.125 s, so it lasts 0.25 s. The total is now 0.325 s, past the end, and
    // the animator has moved to Rest by itself.
    a->Advance(0.2f);
    EXPECT_EQ(a->currentStateName(), "Rest");
    EXPECT_FLOAT_EQ(a->Pose().pulse, 0.f);
    EXPECT_EQ(a->Pose().tint, Color::White());
}

TEST_F(AnimatorTest, TriggerMovesToItsStateOnTheNextUpdateAndIsConsumed) {
    Animator* a = Make();
    a->SetTrigger("Hit");
    EXPECT_EQ(a->currentStateName(), "Rest");
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Earn");
    EXPECT_FALSE(a->IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, BrokenControllerIsReportedWithItsFileAndEntry) {
    std::string err;
    auto c = engine->assets().Load<AnimatorController>("anim/Broken.json", &err);
    ASSERT_TRUE(c) << err; // the asset loads; its faults are logged
    // One load has to report all of these faults, so the validation must carry on after the first
    // one it meets.
    EXPECT_TRUE(log.Contains(engine->AssetPath("anim/Broken.json") + ": states[0]"));
    EXPECT_TRUE(log.Contains("states[0] \"Grow\": length must be above 0"));
    EXPECT_TRUE(log.Contains("next state \"Nowhere\" does not exist"));
    EXPECT_TRUE(log.Contains("states[1] \"Grow\": the name is used twice"));
    EXPECT_TRUE(log.Contains("parameter \"Run\" is not a Float or Int"));
}

TEST(AnimationCurveTest, ReadsKeysAndRejectsBadOnesWithThePlace) {
    ReadContext ctx;
    AnimationCurve c;
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(c, nlohmann::json::parse("[[0, 1], [2, 3]]"), ctx));
    EXPECT_FLOAT_EQ(c.Evaluate(1.f), 2.f);
    EXPECT_FLOAT_EQ(c.Evaluate(-1.f), 1.f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.f), 3.f);
    // A bare number is read as a constant curve. It goes into the same c, so the read must replace
    // the old keys and not add to them.
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(c, 0.5, ctx));
    EXPECT_FLOAT_EQ(c.Evaluate(7.f), 0.5f);

    // Key numbers in the messages count from 0 and name the key at fault. The last case shows that
    // equal times are refused as well as falling ones.
    struct Case {
        const char* json;
        const char* error;
    } bad[] = {
        {R"("steep")", "expected a curve"},
        {R"([[0, 1], [1]])", "curve key 1: expected [time, value]"},
        {R"([[0, 1], [0.5, 2], [0.2, 3]])", "curve key 2: times must rise"},
        {R"([[0, 1], [0, 2]])", "curve key 1: times must rise"},
    };
    for (const auto& b : bad) {
        AnimationCurve keep = AnimationCurve::Constant(4.f);
        // The context is shared by the cases, so an old message must not remain to satisfy a later
        // search.
        ctx.error.clear();
        EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(keep, nlohmann::json::parse(b.json), ctx)) << b.json;
        EXPECT_NE(ctx.error.find(b.error), std::string::npos) << b.json << " -> " << ctx.error;
        EXPECT_FLOAT_EQ(keep.Evaluate(0.f), 4.f) << "a failed read leaves the curve as it was";
    }
}

TEST_F(AnimatorTest, SceneDataSetsAnimatorAndParticleFields) {
    std::string err;
    GameObject* hero = engine->assets().LoadPrefab("anim/Hero.json", &err);
    ASSERT_TRUE(hero) << err;
    auto* a = hero->GetComponent<Animator>();
    auto* p = hero->GetComponent<ParticleSystem>();
    ASSERT_TRUE(a && p);
    // shared_ptr equality compares addresses, so the prefab must hold the very controller that the
    // asset cache returns, not a second copy.
    EXPECT_EQ(a->controller, Character());
    EXPECT_FLOAT_EQ(a->speed, 0.f);
    EXPECT_FALSE(p->playOnAwake);
    EXPECT_EQ(p->burstCount, 5);
    EXPECT_EQ(p->startColor, (Color{1, 0, 0, 1}));
}

} // namespace

namespace {
// A size state that drives the transform: the object (and so its colliders and children) is
// really that big, from the scale it had when it woke.
TEST(AnimatorScaleTransform, ThePoseScaleBecomesTheObjectsScale) {
    engine::EngineOptions o;
    o.assetRoot = BLOCKYARD_TEST_DATA_DIR;
    engine::Engine e(o);
    auto* go = engine::GameObject::Create("grower");
    go->transform()->SetLocalScale(engine::Vector3(2.f));
    auto* a = go->AddComponent<engine::Animator>();
    a->controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorStateDef grow;
    grow.name = "NewPicker";
    grow.length = 1.f;
    grow.scale = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f);
    a->controller->states.push_back(grow);
    a->scaleTransform = true;
    a->Play("NewPicker", 0, 0.5f);
    // The curve runs from 1 to 3, so it is 2 at half time, and the starting scale of 2 makes that
    // 4. No frame has run yet: Play itself writes the scale.
    EXPECT_NEAR(go->transform()->localScale().x, 2.f * 2.f, 1e-4f);
    a->speed = 0.f;
    e.Frames(3);
    EXPECT_NEAR(go->transform()->localScale().y, 4.f, 1e-4f) << "speed 0 holds the size";
    a->scaleTransform = false;
    a->Play("NewPicker", 0, 1.f);
    // The pose scale at time 1 is 3, which would give 6 if it still reached the transform.
    EXPECT_NEAR(go->transform()->localScale().z, 4.f, 1e-4f) << "drawing-only poses leave it";
}
} // namespace
