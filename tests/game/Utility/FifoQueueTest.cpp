// FifoQueue: first in, first out across the storage's end, and a queue that cycles within the
// length it has held allocates nothing (the pools' free lists cycle like this all match long).

#include "engine/core/AllocationCounter.hpp"
#include "game/Utility/FifoQueue.hpp"

#include <gtest/gtest.h>

#include <vector>

using Kestrun::Utility::FifoQueue;

namespace {

TEST(FifoQueueTest, KeepsOrderAndCyclesWithoutAllocating) {
    FifoQueue<int> q;
    for (int i = 0; i < 8; ++i) q.emplace_back(i);
    int next = 0, added = 8;
    uint64_t cycled = 0;
    for (int round = 0; round < 100; ++round) {
        const uint64_t before = engine::AllocationCount();
        // Take three, give back two, take one more, give back two: the length stays within 8.
        for (int k = 0; k < 3; ++k, ++next) {
            ASSERT_EQ(q.front(), next);
            q.pop_front();
        }
        q.emplace_back(added++);
        q.emplace_back(added++);
        ASSERT_EQ(q.front(), next++);
        q.pop_front();
        q.emplace_back(added++);
        q.emplace_back(added++);
        cycled += engine::AllocationCount() - before;
        ASSERT_EQ(q.size(), 8u);
    }
    if (engine::AllocationsCounted()) {
        EXPECT_EQ(cycled, 0u);
    }
    std::vector<int> rest(q.begin(), q.end());
    EXPECT_EQ(rest, (std::vector<int>{next, next + 1, next + 2, next + 3, next + 4, next + 5, next + 6, next + 7}));
    while (!q.empty()) q.pop_front();
    EXPECT_EQ(q.size(), 0u);
    q.emplace_back(42);
    EXPECT_EQ(q.front(), 42);
}

} // namespace
