#pragma once
// The allocation counter: the number of global heap allocations the program has made. A
// program counts them when it links `engine_allocation_counter` (the app, whose frame
// statistics read it, and the tests and benchmarks that watch allocations): that library
// replaces the global operator new and delete with ones that count. Under AddressSanitizer,
// which brings its own allocator, nothing is replaced, AllocationsCounted() is false and the
// count stays 0.

#include <cstddef>
#include <cstdint>

namespace engine {

// Heap allocations made by the program so far (every thread).
uint64_t AllocationCount();

// A function called on every counted allocation while it is set, with the size asked for: for
// finding where a frame allocates (the frame statistics' allocation trace records a call stack
// in it). Allocations the hook makes itself are counted but not passed to it again. nullptr
// removes it. Set it from one thread while no other thread allocates.
using AllocationHook = void (*)(std::size_t bytes, void* user);
void SetAllocationHook(AllocationHook hook, void* user);

constexpr bool AllocationsCounted() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

} // namespace engine
