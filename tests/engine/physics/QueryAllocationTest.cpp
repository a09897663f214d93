// A nearest-hit raycast allocates nothing: game code casts one every frame (floor checks); nor
// do the all-hits and overlap queries into a caller's buffer once it has grown.
// Counts every global allocation made while the casts run. Under AddressSanitizer, which
// brings its own allocator, the count is not taken.

#include "PhysicsFixture.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/AllocationCounter.hpp"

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
