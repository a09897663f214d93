/*
 * Checks how a ParticleSystem emits, moves, ends and reacts to its object being switched on and
 * off. Make returns an active but silent system with a known burst, lifetime and duration; each
 * test adjusts it, starts it, steps time with Seconds or Frames and counts the live particles.
 * Emission and particle life end separately, which is why many checks fall between the 0.2 s
 * duration and the 0.5 s lifetime.
 */
#include "TestSupport.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
protected:
    ParticleSystem* Make(const Vector3& at = {0, 5, 0}) {
        auto* go = GameObject::Create("Glow");
        go->SetActive(false); // configure before it would play on awake
        go->transform()->SetPosition(at);
        auto* p = go->AddComponent<ParticleSystem>();
        // Has to be set before the activation below, which would otherwise start the system and
        // leave particles that the tests do not expect.
        p->playOnAwake = false;
        p->burstCount = 20;
        p->startLifetime = 0.5f;
        p->duration = 0.2f;
        go->SetActive(true);
        return p;
    }
};

TEST_F(ParticleSystemTest, BurstEmitsAtTheObjectFallsAndDies) {
    ParticleSystem* p = Make({1, 5, 2});
    p->startColor = Color{0, 1, 0, 1};
    p->Play();
    // No frame has run since Play, so the burst is emitted inside the call, with the particles
    // still at their start position and speed.
    ASSERT_EQ(p->particleCount(), 20);
    EXPECT_TRUE(p->isPlaying());
    for (const auto& q : p->particles()) {
        EXPECT_EQ(q.position, Vector3(1, 5, 2));
        EXPECT_NEAR(glm::length(q.velocity), p->startSpeed, 1e-4f);
        EXPECT_GE(q.velocity.y, 0.f); // 45 degree cone around up
    }

    // Past the 0.2 s of emission but within the 0.5 s lifetime, so the whole burst is still alive.
    Seconds(0.25);
    ASSERT_EQ(p->particleCount(), 20);
    for (const auto& q : p->particles()) {
        EXPECT_LT(q.velocity.y, p->startSpeed); // gravity pulls
        EXPECT_NE(q.position, Vector3(1, 5, 2));
        EXPECT_LT(q.color.a, 1.f); // fading
        EXPECT_EQ(q.color.g, 1.f);
    }

    // 0.55 s in all, beyond the lifetime.
    Seconds(0.3);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndClearRemovesThem) {
    ParticleSystem* p = Make();
    p->rateOverTime = 100.f;
    p->looping = true;
    p->Play();
    Seconds(0.1);
    const int live = p->particleCount();
    // At 100 per second, 0.1 s adds about 10 particles to the burst of 20.
    EXPECT_GT(live, 20); // the stream adds to the burst
    p->Stop();
    // isPlaying turns false at once, although particles are still alive.
    EXPECT_FALSE(p->isPlaying());
    Frames(1);
    EXPECT_LE(p->particleCount(), live); // no new ones
    EXPECT_GT(p->particleCount(), 0);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeFiresOnEachActivationAndDeactivationClears) {
    ParticleSystem* p = Make();
    GameObject* go = p->gameObject();
    go->SetActive(false);
    p->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 20);
    go->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayReachesActiveChildSystems) {
    ParticleSystem* parent = Make();
    auto* child = GameObject::Create("Sparks", parent->gameObject());
    child->SetActive(false);
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    child->SetActive(true);
    sparks->burstCount = 3;
    parent->Play();
    EXPECT_EQ(sparks->particleCount(), 3);
    parent->Clear();
    EXPECT_EQ(sparks->particleCount(), 0);
    // With false only the parent plays, so the child stays empty after the Clear that reached it.
    parent->Play(false);
    EXPECT_EQ(sparks->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmissionStopsAtTheCap) {
    ParticleSystem* p = Make();
    p->maxParticles = 8;
    p->Play();
    // The burst of 20 has already been cut to 8, so a direct Emit finds no room and adds nothing.
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 8);
}

// A system that stops on its own switches its object off only when told to; a looping one
// never stops on its own.
TEST_F(ParticleSystemTest, StopActionDisableSwitchesTheObjectOffWhenDone) {
    struct Case { ParticleStopAction action; bool looping; bool activeAfter; };
    for (const Case c : {Case{ParticleStopAction::None, false, true},
                         Case{ParticleStopAction::Disable, false, false},
                         Case{ParticleStopAction::Disable, true, true}}) {
        ParticleSystem* p = Make();
        p->stopAction = c.action;
        p->looping = c.looping;
        p->Play();
        // At 0.3 s a system that does not loop has stopped emitting, but its particles live to 0.5
        // s, so Disable must still wait. The next second takes it past that point.
        Seconds(0.3);
        EXPECT_TRUE(p->gameObject()->activeSelf()); // still emitting or its particles live
        Seconds(1.0);
        EXPECT_EQ(p->gameObject()->activeSelf(), c.activeAfter)
            << "action " << static_cast<int>(c.action) << " looping " << c.looping;
    }
}

} // namespace
