// A nearest-hit raycast allocates nothing: game code casts one every frame (floor checks); nor
// do the all-hits and overlap queries into a caller's buffer once it has grown.
// Counts every global allocation made while the casts run. Under AddressSanitizer, which
// brings its own allocator, the count is not taken.

#include "PhysicsFixture.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/AllocationCounter.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

#include <cstring>
#include <utility>

using namespace physics_test;

TEST_F(PhysicsTest, NearestHitRaycastsDoNotAllocate) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    Floor();
    StaticBox("Pillar", {0, 1, 0}, {1, 2, 1});
    Steps(1);
    RaycastHit hit;
    const long before = static_cast<long long>(engine::AllocationCount());
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        hits += Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f);
        hits += Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20.f);
        hits += Physics::Raycast({5, 10, 0}, {0, 1, 0}, 20.f); // a miss
    }
    EXPECT_EQ(static_cast<long long>(engine::AllocationCount()) - before, 0);
    EXPECT_EQ(hits, 200);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Pillar"); // the nearest of pillar and floor
}

TEST_F(PhysicsTest, QueriesIntoACallersBufferDoNotAllocate) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    Floor();
    StaticBox("Pillar", {0, 1, 0}, {1, 2, 1});
    Crate("Crate", {3, 0.5f, 0});
    Steps(1);
    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
    size_t counted = 0;
    auto queries = [&] {
        counted += Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, hits, 20.f);
        counted += Physics::OverlapBox({0, 1, 0}, {4, 1, 1}, found);
        counted += Physics::OverlapSphere({3, 0.5f, 0}, 1.f, found);
    };
    queries(); // the buffers grow here
    const size_t first = counted;
    const long long before = static_cast<long long>(engine::AllocationCount());
    for (int i = 0; i < 100; ++i) queries();
    EXPECT_EQ(static_cast<long long>(engine::AllocationCount()) - before, 0);
    EXPECT_EQ(counted, first * 101);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "Pillar") << "nearest first";
    EXPECT_EQ(hits[1].collider->name(), "Floor");
}

// Bullet's memory comes from the engine's free lists, through the counted operator new: a
// block Bullet frees is handed back to its next request of that size, and sizes beyond the
// lists go to the heap with the alignment asked for.
TEST(BulletMemory, FreedBlocksAreReusedAndFreshOnesCounted) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    engine::PhysicsWorld world; // sets the hooks up, as the game's world does
    const uint64_t before = engine::AllocationCount();
    void* a = btAlignedAlloc(200, 16);
    EXPECT_EQ(engine::AllocationCount() - before, 1u) << "a fresh block is a counted allocation";
    btAlignedFree(a);
    const uint64_t afterFree = engine::AllocationCount();
    void* b = btAlignedAlloc(195, 16); // the same size class (16-byte steps)
    EXPECT_EQ(b, a);
    EXPECT_EQ(engine::AllocationCount(), afterFree);
    btAlignedFree(b);

    for (const auto& [bytes, align] : {std::pair{5000, 16}, std::pair{64, 64}, std::pair{3, 128}}) {
        void* p = btAlignedAlloc(bytes, align);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << bytes << " bytes";
        std::memset(p, 0xab, bytes);
        btAlignedFree(p);
    }

    engine::detail::ReserveBulletMemory(600, 8);
    const uint64_t reserved = engine::AllocationCount();
    void* held[8];
    for (void*& p : held) p = btAlignedAlloc(600, 16);
    EXPECT_EQ(engine::AllocationCount(), reserved) << "reserved blocks take no new memory";
    for (void* p : held) btAlignedFree(p);
}

// A body that scales in (its box remade on every step of the scale) and is switched off and on
// again, as a pooled block is, takes no new memory once it has done so the first time.
TEST_F(PhysicsTest, ScalingAndReaddingABodyDoesNotAllocate) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    Floor();
    Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
    auto round = [&] {
        crate->gameObject()->SetActive(false);
        Steps(1);
        crate->gameObject()->SetActive(true);
        for (int i = 1; i <= 10; ++i) {
            crate->transform()->SetLocalScale(Vector3(0.1f * float(i)));
            Steps(1);
        }
    };
    round();
    const uint64_t before = engine::AllocationCount();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
}

// Bodies pushed together into one pile make one island as large as the pile: Bullet's list of
// an island's bodies is grown when the world is made, not the first time play makes an island
// that large (past 128 bodies the list no longer fits Bullet's free lists and comes from the
// heap). Balls, one contact each: the pile stays within the solver's reserved rows.
TEST_F(PhysicsTest, APileMakingOneLargeIslandDoesNotAllocate) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    Floor();
    constexpr int kSide = 12; // 144 balls
    auto place = [](Rigidbody* ball, int i, float spacing) {
        ball->transform()->SetPosition({spacing * float(i % kSide - kSide / 2), 0.5f, spacing * float(i / kSide - kSide / 2)});
    };
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < kSide * kSide; ++i) place(balls.emplace_back(Ball("Ball", {})), i, 2.f); // apart
    Steps(30); // an island each
    for (int i = 0; i < kSide * kSide; ++i) place(balls[size_t(i)], i, 2.f); // the first teleport in play
    Steps(1);                                                                // makes the edit log's room
    const uint64_t before = engine::AllocationCount();
    for (int i = 0; i < kSide * kSide; ++i) place(balls[size_t(i)], i, 0.99f); // touching, one island
    Steps(30);
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
}
