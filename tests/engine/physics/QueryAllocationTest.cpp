// A nearest-hit raycast allocates nothing: game code casts one every frame (floor checks).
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
