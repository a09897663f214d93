/*
 * Runs frame routines: each co_await becomes a CoroutineWait, and the scheduler resumes the
 * routine once that wait is over. Start runs a new routine straight away to its first wait; after
 * that, Resume checks the entries with Ready and advances the due ones through Step. An entry owns
 * its coroutine frame until the routine ends or is stopped, then stays marked finished until
 * Compact erases it. Frame memory comes from global free lists shared by all schedulers, which are
 * used without locks and so tie this code to one thread.
 */
#include "engine/core/Coroutine.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/CoroutineScheduler.hpp"

#include <exception>

namespace engine {

// The flag and progress are set before the callback, so completed sees a finished operation, and a
// repeated call, even from inside the callback, returns early.
void AsyncOperation::MarkDone() {
    if (m_done) return;
    m_done = true;
    m_progress = 1.f;
    if (completed) completed(*this);
}

namespace {
// Frame sizes are rounded up to kFrameGrain; frames up to kLargestPooledFrame are kept on a
// free list per rounded size when they end, larger ones go back to the heap. Routines run on
// the main thread only, so the lists need no lock. Under AddressSanitizer every frame goes
// back to the heap, so that a use after the end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargestPooledFrame = 0;
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 1;
#else
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kLargestPooledFrame = 2048;
constexpr std::size_t kFrameClasses = kLargestPooledFrame / kFrameGrain;
#endif
// The link lives in the first bytes of the unused frame itself, so the lists need no memory of
// their own.
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_freeFrames[kFrameClasses] = {};
// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31, the last list. Size 0 would wrap
// around, so callers must exclude it.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }

// Frames of every pooled size made when the scheduler starts, so that routines started in play
// (several at once of one kind) take kept frames instead of the heap.
constexpr int kPrewarmedFramesPerSize = 4;
void PrewarmFrames() {
    if (kLargestPooledFrame == 0) return;
    for (std::size_t k = 0; k < kFrameClasses; ++k) {
        int have = 0;
        // Counts what is already kept, so another scheduler only tops the lists up to four frames
        // per size.
        for (FreeFrame* f = g_freeFrames[k]; f; f = f->next) ++have;
        for (; have < kPrewarmedFramesPerSize; ++have) {
            auto* f = static_cast<FreeFrame*>(::operator new((k + 1) * kFrameGrain));
            f->next = g_freeFrames[k];
            g_freeFrames[k] = f;
        }
    }
}
} // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > kLargestPooledFrame) return ::operator new(size);
    const std::size_t k = FrameClass(size);
    if (FreeFrame* f = g_freeFrames[k]) {
        g_freeFrames[k] = f->next;
        return f;
    }
    // Allocates the full rounded size, not the requested one: a 100-byte frame gets 128 bytes, so
    // the block can later serve any frame of its class.
    return ::operator new((k + 1) * kFrameGrain);
}

// The size must match the one given to operator new, as it alone decides between heap and list,
// and which list.
void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargestPooledFrame) return ::operator delete(frame);
    const std::size_t k = FrameClass(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_freeFrames[k];
    g_freeFrames[k] = f;
}

// Rethrows the current exception only to learn its type. Nothing escapes, so resume() returns
// normally to Step, which must still lower m_depth; otherwise Compact would stop erasing entries.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Frame routine stopped by an unknown exception");
    }
}

namespace {
// Ready demands a frame number above afterFrame, so a wait made in frame 10 can end in frame 11 at
// the earliest.
CoroutineWait NextFrameWait() {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::NextFrame;
    w.afterFrame = Time::frameCount;
    return w;
}
} // namespace

using P = Coroutine::promise_type;
P::Awaiter P::await_transform(WaitForNextFrame) { return {this, NextFrameWait()}; }
P::Awaiter P::await_transform(WaitForEndOfFrame) {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::EndOfFrame;
    w.afterFrame = Time::frameCount - 1; // this frame's end counts
    return {this, std::move(w)};
}
// Keeps the next-frame limit, so even a wait of 0 seconds skips to the next frame. At time 2.0 a
// wait of 0.5 sets until to 2.5.
P::Awaiter P::await_transform(WaitForSeconds s) {
    CoroutineWait w = NextFrameWait();
    w.kind = CoroutineWait::Kind::Seconds;
    Engine* e = Engine::TryGet();
    w.until = (e ? e->timeExact() : Time::time) + s.seconds;
    return {this, std::move(w)};
}
// Measured on the real-time clock, which Ready compares with realTime instead of time.
P::Awaiter P::await_transform(WaitForSecondsRealtime s) {
    CoroutineWait w = NextFrameWait();
    w.kind = CoroutineWait::Kind::Realtime;
    Engine* e = Engine::TryGet();
    w.until = (e ? e->realTimeExact() : Time::unscaledTime) + s.seconds;
    return {this, std::move(w)};
}
P::Awaiter P::await_transform(WaitUntil u) {
    CoroutineWait w = NextFrameWait();
    w.kind = CoroutineWait::Kind::Until;
    w.predicate = std::move(u.predicate);
    w.afterFrame = Time::frameCount - 1; // tested in this frame's coroutine phase already
    return {this, std::move(w)};
}
P::Awaiter P::await_transform(WaitWhile u) {
    CoroutineWait w = NextFrameWait();
    w.kind = CoroutineWait::Kind::While;
    w.predicate = std::move(u.predicate);
    w.afterFrame = Time::frameCount - 1;
    return {this, std::move(w)};
}
// An operation that is already done, or a null one, still costs one frame, because afterFrame
// stays at the current frame.
P::Awaiter P::await_transform(AsyncOperationPtr op) {
    CoroutineWait w = NextFrameWait();
    w.kind = CoroutineWait::Kind::Operation;
    w.operation = std::move(op);
    return {this, std::move(w)};
}
// Stores only the id, so the awaited routine may end and be erased meanwhile; IsRunning then
// reports false and the wait is over.
P::Awaiter P::await_transform(CoroutineHandle h) {
    CoroutineWait w = NextFrameWait();
    w.kind = CoroutineWait::Kind::Routine;
    w.routine = h.id;
    w.afterFrame = Time::frameCount - 1;
    return {this, std::move(w)};
}

// The frame held so far is destroyed before the new one is taken, and the source is emptied so
// that a frame has one owner.
Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_handle) m_handle.destroy();
}

// ---- scheduler ----

// Room for this many running routines up front: starting one in play allocates nothing.
constexpr size_t kEntriesReserve = 256;

CoroutineScheduler::CoroutineScheduler() {
    m_entries.reserve(kEntriesReserve);
    PrewarmFrames();
}

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

void CoroutineScheduler::Clear() {
    for (auto& e : m_entries)
        if (e.handle && !e.running) e.handle.destroy();
    m_entries.clear();
}

CoroutineHandle CoroutineScheduler::Start(MonoBehaviour* owner, Coroutine routine) {
    // Ownership moves from the Coroutine object to the entry; from here on the scheduler destroys
    // the frame.
    Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = m_nextId++;
    // The owner is kept twice: the Ref shows whether it still exists, and the plain pointer is
    // what StopAll compares.
    m_entries.push_back(Entry{id, Ref<MonoBehaviour>(owner), owner, h});
    // Runs to the first wait before returning, so a routine that never waits is already over when
    // the caller gets its handle.
    Step(m_entries.size() - 1);
    Compact();
    return CoroutineHandle{id};
}

void CoroutineScheduler::Step(size_t index) {
    // While the depth is above zero, Compact does nothing, so a routine that starts or stops
    // others cannot shift entries during a step.
    ++m_depth;
    Handle h = m_entries[index].handle;
    const uint64_t id = m_entries[index].id;
    m_entries[index].running = true;
    h.resume();
    // The vector may have grown inside resume(); find the entry again.
    for (auto& e : m_entries) {
        if (e.id != id) continue;
        e.running = false;
        // A stop requested while the routine ran takes effect here, now that it is suspended again
        // and its frame may be destroyed.
        if (h.done() || e.stopRequested) {
            h.destroy();
            e.handle = {};
            e.finished = true;
        }
        break;
    }
    --m_depth;
}

// Only a suspended coroutine may be destroyed. One that stops itself, or is stopped by something
// it called, is therefore just flagged and runs on to its next wait, where Step ends it.
void CoroutineScheduler::Stop(uint64_t id) {
    for (auto& e : m_entries) {
        if (e.id != id || e.finished) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.finished = true;
        }
    }
    Compact();
}

void CoroutineScheduler::StopAll(const MonoBehaviour* owner) {
    for (auto& e : m_entries) {
        if (e.ownerPtr != owner || e.finished) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.finished = true;
        }
    }
    Compact();
}

// Ids that were erased or never given out also count as not running, which is what lets a Routine
// wait end.
bool CoroutineScheduler::IsRunning(uint64_t id) const {
    for (auto& e : m_entries)
        if (e.id == id) return !e.finished;
    return false;
}

size_t CoroutineScheduler::count() const {
    size_t n = 0;
    // Finished entries can linger until the next Compact, so they are left out.
    for (auto& e : m_entries) n += e.finished ? 0 : 1;
    return n;
}

bool CoroutineScheduler::Ready(const Entry& e, bool endOfFrame, int frame, double time,
                               double realTime) const {
    const CoroutineWait& w = e.handle.promise().wait;
    using K = CoroutineWait::Kind;
    // The two passes are disjoint: the end-of-frame pass resumes only EndOfFrame waits, and the
    // other pass never does.
    if (endOfFrame) return w.kind == K::EndOfFrame && frame > w.afterFrame;
    if (w.kind == K::EndOfFrame || frame <= w.afterFrame) return false;
    constexpr double kEps = 1e-6; // tolerance for accumulated frame times
    switch (w.kind) {
    case K::None:
    case K::NextFrame: return true;
    // With until at 2.5, a clock that has summed to 2.4999995 counts as due instead of costing
    // another frame.
    case K::Seconds: return time + kEps >= w.until;
    case K::Realtime: return realTime + kEps >= w.until;
    // An empty predicate counts as ready, here and for While, so it cannot block a routine
    // forever.
    case K::Until: return !w.predicate || w.predicate();
    case K::While: return !w.predicate || !w.predicate();
    case K::Operation: return !w.operation || w.operation->isDone();
    case K::Routine: return !IsRunning(w.routine);
    case K::EndOfFrame: return false;
    }
    return true;
}

void CoroutineScheduler::Resume(bool endOfFrame, int frame, double time, double realTime) {
    // The count is taken up front, so routines started during this pass, which have already run
    // their first step, are not visited until the next one.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.finished || e.running || !e.handle) continue;
        if (!e.owner) { // owner destroyed without stopping (should not happen)
            e.handle.destroy();
            e.handle = {};
            e.finished = true;
            continue;
        }
        if (!Ready(e, endOfFrame, frame, time, realTime)) continue;
        // Step may grow the vector and move its entries, so e must not be used after this call.
        Step(i);
    }
    Compact();
}

void CoroutineScheduler::Compact() {
    // An outer Step or the Resume loop may still be working by index; the outermost caller
    // compacts once the depth is back to zero.
    if (m_depth > 0) return;
    std::erase_if(m_entries, [](const Entry& e) { return e.finished; });
}

} // namespace engine
