// A nearest-hit raycast allocates nothing: game code casts one every frame (floor checks).
// Counts every global allocation made while the casts run. Under AddressSanitizer, which
// brings its own allocator, the count is not taken.

#include "PhysicsFixture.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
#define BLOCKYARD_COUNT_ALLOCATIONS 0
#else
#define BLOCKYARD_COUNT_ALLOCATIONS 1
// The replacements pair malloc with free; GCC cannot see that and warns on every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace physics_test;

TEST_F(PhysicsTest, NearestHitRaycastsDoNotAllocate) {
    if (!BLOCKYARD_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted here";
    Floor();
    StaticBox("Pillar", {0, 1, 0}, {1, 2, 1});
    Steps(1);
    RaycastHit hit;
    const long before = g_allocations.load();
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        hits += Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f);
        hits += Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20.f);
        hits += Physics::Raycast({5, 10, 0}, {0, 1, 0}, 20.f); // a miss
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(hits, 200);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Pillar"); // the nearest of pillar and floor
}
