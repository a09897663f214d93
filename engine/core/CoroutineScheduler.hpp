#pragma once
// Engine-internal: keeps and resumes the running frame routines.

#include "engine/core/Object.hpp"
#include "engine/core/Coroutine.hpp"

#include <vector>

namespace engine {

class MonoBehaviour;

class CoroutineScheduler {
public:
    CoroutineScheduler();
    ~CoroutineScheduler();
    CoroutineHandle Start(MonoBehaviour* owner, Coroutine routine);
    void Stop(uint64_t id);
    void StopAll(const MonoBehaviour* owner);
    // Resumes routines whose wait is over. endOfFrame selects WaitForEndOfFrame waiters.
    void Resume(bool endOfFrame, int frame, double time, double realTime);
    bool IsRunning(uint64_t id) const;
    size_t count() const;
    void Clear();

private:
    using Handle = std::coroutine_handle<Coroutine::promise_type>;
    struct Entry {
        uint64_t id;
        Ref<MonoBehaviour> owner;
        const MonoBehaviour* ownerPtr;
        Handle handle;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    bool Ready(const Entry& e, bool endOfFrame, int frame, double time, double realTime) const;
    void Step(size_t index);
    void Compact();

    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    int m_depth = 0; // > 0 while resuming: entries are only tombstoned, never erased
};

} // namespace engine
