// The replaced global allocation functions of a program that counts its heap allocations (see
// engine/core/AllocationCounter.hpp). A static library: the linker takes this file into a
// program only when the program reads the count, and then it replaces the allocator for the
// whole process, shared libraries included.

#include "engine/core/AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>
bool g_traceOn = false;
namespace {
std::atomic<uint64_t> g_allocations{0};
bool g_inTrace = false;
void Trace() {
    if (!g_traceOn || g_inTrace) return;
    g_inTrace = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    write(2, "ALLOC-TRACE\n", 12);
    backtrace_symbols_fd(frames, n, 2);
    g_inTrace = false;
}
}

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free; GCC cannot see that and warns on every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace engine {

uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

} // namespace engine
