/*
 * Gathers the call stacks of heap allocations made between BeginFrame and EndFrame, and merges
 * those of the kept frames into a map keyed by the return addresses. The hook writes only into
 * storage reserved by the constructor, because it runs inside an allocation; the merging, which
 * allocates, waits until the hook is off. Print then sorts the merged stacks and resolves their
 * addresses to modules.
 */
#include "AllocationTrace.hpp"

#include "engine/core/AllocationCounter.hpp"

#include <algorithm>
#if __has_include(<execinfo.h>)
#include <dlfcn.h>
#include <execinfo.h>
#define BLOCKYARD_HAS_BACKTRACE 1
#else
#define BLOCKYARD_HAS_BACKTRACE 0 // (the web build): allocations are counted, stacks left empty
#endif

namespace app {

AllocationTrace::AllocationTrace() {
    // The hook takes this capacity as its limit, so without the reserve each allocation would
    // count as dropped.
    m_pending.reserve(kFramePending);
#if BLOCKYARD_HAS_BACKTRACE
    // The first backtrace loads the unwinder, which allocates: done here, not in a frame.
    void* warm[2];
    backtrace(warm, 2);
#endif
}

// The hook holds a raw pointer to this object, so it must not outlive it.
AllocationTrace::~AllocationTrace() { engine::SetAllocationHook(nullptr, nullptr); }

void AllocationTrace::BeginFrame() {
    m_pending.clear();
    m_frameDropped = 0;
    engine::SetAllocationHook(&AllocationTrace::OnAllocation, this);
}

void AllocationTrace::OnAllocation(size_t bytes, void* self) {
    auto& t = *static_cast<AllocationTrace*>(self);
    // Growing the vector here would allocate from inside the allocation hook.
    if (t.m_pending.size() == t.m_pending.capacity()) {
        ++t.m_frameDropped;
        return;
    }
    Stack& s = t.m_pending.emplace_back();
#if BLOCKYARD_HAS_BACKTRACE
    s.depth = backtrace(s.at, kDepth);
#else
    s.depth = 0;
#endif
    s.bytes = bytes;
}

void AllocationTrace::EndFrame(bool keep) {
    // Off before the map is touched: its inserts allocate, and would be recorded into m_pending
    // while the loop reads it.
    engine::SetAllocationHook(nullptr, nullptr);
    if (!keep) return;
    m_dropped += m_frameDropped;
    for (const Stack& s : m_pending) {
        // The first two addresses are the hook and the counter's operator new.
        const int skip = std::min(s.depth, 2);
        // A depth of 5 gives a key of 3 addresses. With a depth of 0 the key is empty, so without
        // backtrace all allocations share one entry.
        Seen& seen = m_kept[std::vector<void*>(s.at + skip, s.at + s.depth)];
        ++seen.count;
        seen.bytes += s.bytes;
    }
}

void AllocationTrace::Print(std::FILE* out) const {
    std::vector<const std::pair<const std::vector<void*>, Seen>*> order;
    for (const auto& e : m_kept) order.push_back(&e);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->second.count > b->second.count; });
    std::fprintf(out, "allocation trace: %zu distinct call stacks allocated in steady play\n", order.size());
    if (m_dropped > 0)
        std::fprintf(out, "allocation trace: %llu allocations not recorded (more than %zu in one frame)\n",
                     static_cast<unsigned long long>(m_dropped), kFramePending);
    for (const auto* e : order) {
        std::fprintf(out, "allocation trace: %llu allocations, %llu bytes, from\n",
                     static_cast<unsigned long long>(e->second.count),
                     static_cast<unsigned long long>(e->second.bytes));
        for (void* a : e->first) {
#if BLOCKYARD_HAS_BACKTRACE
            Dl_info info{};
            // A return address points after the call: one byte back is inside it.
            void* inCall = static_cast<char*>(a) - 1;
            if (dladdr(inCall, &info) && info.dli_fname) {
                // The offset counts from the module's load base: return address 0x401235 in a
                // module based at 0x400000 prints +0x1234.
                const auto offset = static_cast<size_t>(static_cast<char*>(inCall) - static_cast<char*>(info.dli_fbase));
                std::fprintf(out, "    %s +0x%zx %s\n", info.dli_fname, offset, info.dli_sname ? info.dli_sname : "");
            } else {
                std::fprintf(out, "    %p\n", a);
            }
#else
            std::fprintf(out, "    %p\n", a);
#endif
        }
    }
}

} // namespace app
