// Cost of one physics step through the engine layer against the same bodies stepped in bare
// Bullet, in the same program: 1 000 dynamic blocks resting on a floor, four trigger volumes
// and one kinematic mover sweeping through the blocks. Blocks never sleep on either side, so
// every step pays for every body.
//
// Also counts heap allocations per step in the steady state (a replaced global operator new).
// The program prints the ratio "layer / bare" after the runs.

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "engine/core/AllocationCounter.hpp"

namespace {

using namespace engine;

constexpr int kColumns = 40, kRows = 25; // 1 000 blocks
// Blocks are one unit wide, so a spacing of 1.5 leaves a gap of 0.5 and neighbours touch only once
// something pushes them.
constexpr float kSpacing = 1.5f;
constexpr float kDt = 0.02f;
constexpr int kWarmupSteps = 100;

// Integer division splits i into column and row, and both are centred on the origin. Block 0 lands
// at (-30, 0.5, -18) and block 999 at (28.5, 0.5, 18). A height of 0.5 puts a block's underside
// exactly on the floor's top at y = 0.
Vector3 BlockPosition(int i) {
    return {(i % kColumns - kColumns / 2) * kSpacing, 0.5f, (i / kColumns - kRows / 2) * kSpacing};
}
// Bit 0 of i picks the side in x and i / 2 the side in z, so 0 to 3 give one volume per quadrant:
// (-12, -8), (12, -8), (-12, 8), (12, 8).
Vector3 TriggerPosition(int i) {
    const float x = i % 2 ? 12.f : -12.f, z = i / 2 ? 8.f : -8.f;
    return {x, 1.f, z};
}
// The mover circles through the field, pushing blocks as it goes.
Vector3 MoverPosition(int step) {
    // The angle grows by 0.01 rad a step, so one lap of the 15 by 10 ellipse takes about 628
    // steps. The position depends on the step number alone, which gives both scenes the same path.
    const float a = step * kDt * 0.5f;
    return {std::cos(a) * 15.f, 0.5f, std::sin(a) * 10.f};
}

// Gives each trigger volume a stay handler, so delivering these callbacks is part of the layer's
// measured cost. The bare scene has no counterpart.
class StayCounter : public MonoBehaviour {
public:
    long stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

class Mover : public MonoBehaviour {
public:
    int step = 0;
    // Increments first because the constructor has already placed the mover at step 0.
    // BareScene::Step counts the same way.
    void FixedUpdate() override { transform()->SetPosition(MoverPosition(++step)); }
};

struct LayerScene {
    std::unique_ptr<Engine> engine;
    LayerScene() {
        EngineOptions o;
        o.loadProject = false;
        engine = std::make_unique<Engine>(o);
        // A static setting, matched to the time passed to Frame below, so a frame is as long as
        // one fixed step.
        Time::fixedDeltaTime = kDt;
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        // Sizes here are full extents, while Bullet's box shapes take half extents: 200 x 1 x 200
        // here is (100, 0.5, 100) in BareScene. Change both together or the scenes stop matching.
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        for (int i = 0; i < kColumns * kRows; ++i) {
            GameObject* b = GameObject::Create("Block");
            b->transform()->SetPosition(BlockPosition(i));
            b->AddComponent<BoxCollider>();
            // The counterpart of DISABLE_DEACTIVATION in BareScene.
            b->AddComponent<Rigidbody>()->SetSleepThreshold(0);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* t = GameObject::Create("Area");
            t->transform()->SetPosition(TriggerPosition(i));
            auto* box = t->AddComponent<BoxCollider>();
            box->SetSize({8, 2, 8});
            box->SetIsTrigger(true);
            t->AddComponent<StayCounter>();
        }
        GameObject* m = GameObject::Create("Mover");
        m->transform()->SetPosition(MoverPosition(0));
        m->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
        m->AddComponent<Rigidbody>()->SetIsKinematic(true);
        m->AddComponent<Mover>();
        // Two simulated seconds run before any measurement, so first contacts and early buffer
        // growth stay out of the timings and the allocation count.
        for (int i = 0; i < kWarmupSteps; ++i) engine->Frame(kDt);
    }
};

// The same scene built directly on Bullet. The world holds raw pointers, so the parts it is built
// from are declared before it and outlive it. Shapes and bodies are declared after it and die
// first, which is why the destructor must take them out of the world.
struct BareScene {
    std::unique_ptr<btDefaultCollisionConfiguration> config = std::make_unique<btDefaultCollisionConfiguration>();
    std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<btDiscreteDynamicsWorld> world = std::make_unique<btDiscreteDynamicsWorld>(
        dispatcher.get(), broadphase.get(), solver.get(), config.get());
    btBoxShape floorShape{btVector3(100, 0.5f, 100)};
    btBoxShape blockShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape triggerShape{btVector3(4, 1, 4)};
    btBoxShape moverShape{btVector3(1, 0.5f, 1)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> blocks;
    btCollisionObject triggers[4];
    std::unique_ptr<btRigidBody> mover;
    int step = 0;

    static btTransform At(const Vector3& p) { return btTransform(btQuaternion::getIdentity(), detail::ToBt(p)); }

    BareScene() {
        world->setGravity(btVector3(0, -9.81f, 0));
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(At({0, -0.5f, 0}));
        world->addCollisionObject(&floor);
        btVector3 inertia;
        // All blocks share one shape and a mass of 1, so the inertia is worked out once: 1/6 about
        // each axis for a unit cube.
        blockShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kColumns * kRows; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &blockShape, inertia);
            info.m_startWorldTransform = At(BlockPosition(i));
            blocks.push_back(std::make_unique<btRigidBody>(info));
            blocks.back()->forceActivationState(DISABLE_DEACTIVATION);
            world->addRigidBody(blocks.back().get());
        }
        for (int i = 0; i < 4; ++i) {
            triggers[i].setCollisionShape(&triggerShape);
            triggers[i].setWorldTransform(At(TriggerPosition(i)));
            // Without contact response Bullet still finds the overlaps but applies no impulses, so
            // blocks pass through the volumes.
            triggers[i].setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                          btCollisionObject::CF_STATIC_OBJECT);
            world->addCollisionObject(&triggers[i]);
        }
        // Mass 0 means blocks cannot push the mover back. It moves only where Step puts it.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &moverShape);
        info.m_startWorldTransform = At(MoverPosition(0));
        mover = std::make_unique<btRigidBody>(info);
        mover->setCollisionFlags(mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        mover->forceActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(mover.get());
        for (int i = 0; i < kWarmupSteps; ++i) Step();
    }
    ~BareScene() {
        world->removeRigidBody(mover.get());
        for (auto& b : blocks) world->removeRigidBody(b.get());
        for (auto& t : triggers) world->removeCollisionObject(&t);
        world->removeCollisionObject(&floor);
    }
    void Step() {
        mover->setWorldTransform(At(MoverPosition(++step)));
        // With the frame time equal to the fixed step and at most one substep, each call runs
        // exactly one simulation step.
        world->stepSimulation(kDt, 1, kDt);
    }
};

void BM_LayerStep(benchmark::State& state) {
    LayerScene scene;
    // Read after the scene is built and warmed up, so only allocations made during the timed loop
    // are counted.
    const uint64_t before = engine::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        scene.engine->Frame(kDt);
        ++steps;
    }
    const uint64_t allocs = engine::AllocationCount() - before;
    state.counters["allocs/step"] = steps ? double(allocs) / double(steps) : 0;
    state.counters["pairs"] = double(PhysicsWorld::Get().pairCount()); // pairs with a contact handler
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareBulletStep(benchmark::State& state) {
    BareScene scene;
    const uint64_t before = engine::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const uint64_t allocs = engine::AllocationCount() - before;
    state.counters["allocs/step"] = steps ? double(allocs) / double(steps) : 0;
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Prints the usual table, then the ratio of the two step costs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The fastest repetition (or median) of each benchmark: the least disturbed by other work.
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // Other aggregates must be skipped: a standard deviation is usually far smaller than
            // the times and would win the minimum below.
            if (r.run_type != Run::RT_Iteration && !median) continue;
            // Keyed by the bare function name, without suffixes such as the minimum time, so main
            // can look it up. emplace leaves an existing entry alone, and the next line then keeps
            // the smaller time.
            auto [it, fresh] = cpu.emplace(r.run_name.function_name, r.GetAdjustedCPUTime());
            if (!fresh) it->second = std::min(it->second, r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto layer = reporter.cpu.find("BM_LayerStep");
    auto bare = reporter.cpu.find("BM_BareBulletStep");
    // A benchmark filter can leave either entry out, and then no ratio is printed. Adjusted times
    // are in each benchmark's own unit, so both must stay registered with the same one.
    if (layer != reporter.cpu.end() && bare != reporter.cpu.end() && bare->second > 0)
        std::printf("layer / bare Bullet step cost: %.3f (goal <= 1.15)\n", layer->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
