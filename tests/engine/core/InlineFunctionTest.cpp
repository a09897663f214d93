// InlineFunction: a callable of up to kInlineFunctionBytes is kept in place (no allocation to
// make, copy or move it), a bigger one on the heap; copies are independent; an empty one is
// false and throws when called, as std::function does.

#include "engine/core/AllocationCounter.hpp"
#include "engine/core/InlineFunction.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using engine::InlineFunction;

namespace {

TEST(InlineFunctionTest, SmallCapturesStayInPlaceBigOnesGoToTheHeap) {
    int hits = 0;
    int* counter = &hits;
    std::array<void*, 4> pad{}; // with the pointer: 40 bytes, past std::function's buffer
    const uint64_t before = engine::AllocationCount();
    InlineFunction<void()> small([counter, pad] { *counter += pad[0] ? 0 : 1; });
    InlineFunction<void()> copy = small;
    InlineFunction<void()> moved = std::move(copy);
    small();
    moved();
    if (engine::AllocationsCounted()) {
        EXPECT_EQ(engine::AllocationCount() - before, 0u);
    }
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(copy); // moved from

    std::array<char, 200> big{};
    big[0] = 5;
    auto bigCapture = [big](int x) { return big[0] + x; };
    static_assert(!InlineFunction<int(int)>::StoresInline<decltype(bigCapture)>());
    InlineFunction<int(int)> heap(bigCapture);
    InlineFunction<int(int)> heapCopy = heap;
    heap = nullptr;
    EXPECT_FALSE(heap);
    EXPECT_EQ(heapCopy(1), 6);
}

TEST(InlineFunctionTest, CopiesAreIndependentAndEmptyOnesThrow) {
    auto shared = std::make_shared<int>(0);
    InlineFunction<int()> a([shared, n = 0]() mutable { return ++n; });
    InlineFunction<int()> b = a; // its own n
    EXPECT_EQ(a(), 1);
    EXPECT_EQ(a(), 2);
    EXPECT_EQ(b(), 1);
    EXPECT_EQ(shared.use_count(), 3);
    a = nullptr;
    b = InlineFunction<int()>();
    EXPECT_EQ(shared.use_count(), 1); // the captures were destroyed

    InlineFunction<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
    std::function<void()> none;
    EXPECT_FALSE(InlineFunction<void()>(none)); // an empty std::function makes an empty one
    InlineFunction<void()> wrapped(std::function<void()>([] {}));
    EXPECT_TRUE(wrapped);
}

} // namespace
