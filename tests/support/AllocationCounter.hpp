#pragma once
// Counts every global heap allocation of a test or benchmark program, by replacing the global
// operator new and delete. Include it in exactly ONE source file of a program (it defines the
// replacements), then read g_allocations before and after the code under watch. Under
// AddressSanitizer, which brings its own allocator, nothing is replaced and
// BLOCKYARD_COUNT_ALLOCATIONS is 0.

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_allocations{0};

#if defined(__SANITIZE_ADDRESS__)
#define BLOCKYARD_COUNT_ALLOCATIONS 0
#else
#define BLOCKYARD_COUNT_ALLOCATIONS 1
// The replacements pair malloc with free; GCC cannot see that and warns on every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
