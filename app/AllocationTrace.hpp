#pragma once
// The allocation trace of the frame statistics (--frame-stats --allocation-trace): the call
// stack of every heap allocation made in a steady-play frame, gathered through the allocation
// counter's hook and printed at the end as distinct stacks with their counts, the biggest first.
// Each stack line names the module and the offset into it (what addr2line -f -C -i -e MODULE
// OFFSET reads) and the symbol when the module exports it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace app {

class AllocationTrace {
public:
    static constexpr int kDepth = 24;               // return addresses kept for each allocation
    static constexpr size_t kFramePending = 4096;   // allocations recorded in one frame at most

    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

    // Around one frame: the stacks recorded in it are kept when `keep` (a steady-play frame).
    void BeginFrame();
    void EndFrame(bool keep);
    // Distinct stacks kept so far.
    size_t stacks() const { return m_kept.size(); }
    void Print(std::FILE* out) const;

private:
    struct Stack {
        void* at[kDepth];
        int depth;
        size_t bytes;
    };
    struct Seen {
        uint64_t count = 0;
        uint64_t bytes = 0;
    };
    static void OnAllocation(size_t bytes, void* self);

    std::vector<Stack> m_pending; // capacity kFramePending, filled by the hook, never grown there
    uint64_t m_frameDropped = 0;  // allocations of this frame beyond kFramePending
    uint64_t m_dropped = 0;       // those of the kept frames
    std::map<std::vector<void*>, Seen> m_kept;
};

} // namespace app
