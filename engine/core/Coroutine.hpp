#pragma once
// Frame routines: C++20 coroutines started on a MonoBehaviour with StartCoroutine.
//
//   Coroutine Blink() {
//       for (;;) { Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// A routine runs inside StartCoroutine up to its first co_await, then is resumed by the player
// loop in the coroutine phase (after Update) of a later frame, or in the end-of-frame phase for
// WaitForEndOfFrame. It stops when its object is deactivated or destroyed, when
// StopCoroutine/StopAllCoroutines is called, or when it returns. Main thread only.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// The handle of an asynchronous operation (scene loads); done on a later frame than the call
// that started it, never inside it.
class AsyncOperation {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.f : m_progress; }
    // Called once, when the operation is done (after the scene is in place).
    std::function<void(AsyncOperation&)> completed;
    // Engine side.
    void MarkDone();
    void SetProgress(float p) { m_progress = p; }

private:
    bool m_done = false;
    float m_progress = 0.f;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// Identifies a started routine; awaiting it waits until that routine has finished.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct CoroutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, While, Operation, Routine };
    Kind kind = Kind::None;
    double until = 0;     // game or real time to reach
    int afterFrame = 0;   // never resume in or before this frame
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    uint64_t routine = 0;
};

class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from free lists of a few sizes, kept for reuse: a routine started again
        // and again (a delay, a blink) allocates nothing once its size has been seen.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        struct Awaiter {
            promise_type* p;
            CoroutineWait w;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) { p->wait = std::move(w); }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForNextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(AsyncOperationPtr op);
        Awaiter await_transform(CoroutineHandle h);
    };

    Coroutine() = default;
    explicit Coroutine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Coroutine(Coroutine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    // Gives up ownership of the frame (the scheduler takes it).
    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

} // namespace engine
