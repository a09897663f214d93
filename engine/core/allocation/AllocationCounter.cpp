// The replaced global allocation functions of a program that counts its heap allocations (see
// engine/core/AllocationCounter.hpp). A static library: the linker takes this file into a
// program only when the program reads the count, and then it replaces the allocator for the
// whole process, shared libraries included.

#include "engine/core/AllocationCounter.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<engine::AllocationHook> g_hook{nullptr};
void* g_hookUser = nullptr;
thread_local bool t_inHook = false;

void Count(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const engine::AllocationHook hook = g_hook.load(std::memory_order_acquire);
    if (hook && !t_inHook) {
        t_inHook = true;
        hook(n, g_hookUser);
        t_inHook = false;
    }
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free; GCC cannot see that and warns on every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    Count(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Over-aligned types: the library's own aligned forms would not come through the ones above.
void* operator new(std::size_t n, std::align_val_t a) {
    Count(n);
    const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, align, n ? n : 1) == 0) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return operator new(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
    return operator new(n, a, t);
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace engine {

uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void SetAllocationHook(AllocationHook hook, void* user) {
    g_hookUser = user;
    g_hook.store(hook, std::memory_order_release);
}

} // namespace engine
