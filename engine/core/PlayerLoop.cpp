// The Engine's frame: see the phase list in engine/core/Engine.hpp.

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/CoroutineScheduler.hpp"
#include "engine/core/SceneManagerState.hpp"

namespace engine {

namespace {
// These values index kFlagOf, m_lists and each component's m_listIndex alike, so the order must
// stay the same in all of them.
constexpr int kUpdate = 0, kFixed = 1, kLate = 2;
constexpr uint32_t kFlagOf[3] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate};
} // namespace

void Engine::Frame() { Frame(m_options.frameTime); }

void Engine::Frames(int n) {
    for (int i = 0; i < n && !m_quit; ++i) Frame();
}

void Engine::Seconds(double seconds) {
    // Counts unscaled time. The small allowance absorbs rounding: ten frames of 0.1 add up to
    // 0.9999999999999999, and without it Seconds(1) from zero would run an eleventh frame.
    const double end = m_realTime + seconds - 1e-9;
    while (m_realTime < end && !m_quit) Frame();
}

void Engine::Frame(double dt) {
    if (m_quit) return;
    s_current = this;
    MergePendingSystems();
    m_inFrame = true;
    Application::isPlaying = true;

    // Time for this frame.
    Time::frameCount++;
    m_realTime += dt;
    // With timeScale 0 the frame still runs Update, but deltaTime is 0 and the fixed-step
    // accumulator does not grow.
    const double scaled = dt * Time::timeScale;
    m_time += scaled;
    Time::unscaledDeltaTime = static_cast<float>(dt);
    Time::unscaledTime = static_cast<float>(m_realTime);
    Time::time = static_cast<float>(m_time);
    Time::deltaTime = static_cast<float>(scaled);

    // 1. Frame begin: input, async scene work requested in earlier frames.
    for (auto& s : m_systems) s->FrameBegin();
    m_scenes->RunAsyncOps();

    // 2. Fixed steps.
    m_fixedAccumulator += scaled;
    const double fdt = Time::fixedDeltaTime;
    int steps = 0;
    // Whole steps are taken and the rest is carried over: with steps of 0.02, a 0.05 frame runs
    // two and keeps 0.01, so the next 0.05 frame runs three. The 1e-9 stops rounding from delaying
    // a step that is due.
    while (m_fixedAccumulator + 1e-9 >= fdt && steps < m_options.maxFixedSteps) {
        m_fixedAccumulator -= fdt;
        m_fixedTime += fdt;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::deltaTime = static_cast<float>(fdt);
        Time::fixedTime = static_cast<float>(m_fixedTime);
        // Starting components inside the step lets a new one get its FixedUpdate in this same
        // step.
        RunPendingStarts();
        RunList(kFixed);
        for (auto& s : m_systems) s->FixedStep(static_cast<float>(fdt));
        Time::inFixedTimeStep = false;
    }
    // A remainder of up to one step is kept. If the cap were 5 with steps of 0.02, a 0.5 frame
    // would run 0.1 and drop the other 0.4.
    if (steps == m_options.maxFixedSteps && m_fixedAccumulator > fdt)
        m_fixedAccumulator = 0; // drop the backlog rather than spiral
    // The steps replaced deltaTime with the fixed step; Update and the later phases need the
    // frame's value again.
    Time::deltaTime = static_cast<float>(scaled);

    // 3. Update.
    RunPendingStarts();
    RunList(kUpdate);

    // 4. Coroutines; 5. invokes.
    m_coroutines->Resume(false, Time::frameCount, m_time, m_realTime);
    RunInvokes();

    // 6. Tweens.
    for (auto& s : m_systems) s->Tweens(static_cast<float>(scaled));

    // 7. LateUpdate, then the systems' late work (cameras).
    RunList(kLate);
    for (auto& s : m_systems) s->LateFrame();

    // 8. End of frame.
    m_coroutines->Resume(true, Time::frameCount, m_time, m_realTime);

    // 9. Destroy queue, then scene loads requested during the frame.
    ProcessDestroyQueue();
    // Has to stay outside the RunList walks, since it moves entries to new indexes.
    CompactLists();
    m_scenes->RunFrameLoads();

    // 10. Render.
    for (auto& s : m_systems) s->Render();
    m_inFrame = false;
}

// Runs Start once per component, then enters it in its callback lists, so Update does not come
// before Start. Size and entry are read afresh each turn because Start may grow the queue.
void Engine::RunPendingStarts() {
    // Start may enable further components; those are started in the same pass.
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i].get();
        // A component disabled before its Start leaves its entry behind with the flag cleared. If
        // it is enabled again it is queued twice; the first entry starts it and the second is
        // skipped here.
        if (!c || !c->m_pendingStart) continue;
        c->m_pendingStart = false;
        if (!c->m_isLive || c->m_started) continue;
        // Set before the call, so a component that disables and re-enables itself inside Start is
        // not queued for another one.
        c->m_started = true;
        Ref<Component> alive(c);
        c->Start();
        // Start may have destroyed or disabled the component. The index test below also avoids a
        // double entry when ComponentBecameLive already listed it during Start.
        if (alive && c->m_isLive) {
            for (int l = 0; l < 3; ++l)
                if ((c->m_callbacks & kFlagOf[l]) && c->m_listIndex[l] < 0) {
                    c->m_listIndex[l] = static_cast<int>(m_lists[l].size());
                    m_lists[l].push_back(c);
                }
        }
    }
    m_pendingStart.clear();
}

void Engine::RunList(int which) {
    auto& list = m_lists[which];
    const size_t n = list.size(); // components added during the walk wait for the next pass
    // Walks by index because a callback may add to the list and move its storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A component that went dead since the last compaction leaves a null slot.
        if (!c) continue;
        switch (which) {
        case kUpdate: c->Update(); break;
        case kFixed: c->FixedUpdate(); break;
        default: c->LateUpdate(); break;
        }
    }
}

// Closes the null slots while keeping call order, and rewrites each stored index: in [A, null, C],
// C moves from 2 to 1 and its m_listIndex follows. ForgetComponent relies on that index to clear
// the right slot.
void Engine::CompactLists() {
    if (!m_listsDirty) return;
    m_listsDirty = false;
    for (int l = 0; l < 3; ++l) {
        auto& list = m_lists[l];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->m_listIndex[l] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
}

// A component not yet started waits for RunPendingStarts; a started one rejoins the end of its
// lists at once. Listing comes before OnEnable, so if OnEnable disables the component,
// ForgetComponent finds its entries and removes them.
void Engine::ComponentBecameLive(Component& c) {
    c.m_isLive = true;
    c.OnBecameLive();
    if (!c.m_started) {
        if (!c.m_pendingStart) {
            c.m_pendingStart = true;
            m_pendingStart.emplace_back(&c);
        }
    } else {
        for (int l = 0; l < 3; ++l)
            if ((c.m_callbacks & kFlagOf[l]) && c.m_listIndex[l] < 0) {
                c.m_listIndex[l] = static_cast<int>(m_lists[l].size());
                m_lists[l].push_back(&c);
            }
    }
    Ref<Component> alive(&c);
    c.OnEnable();
    (void)alive;
}

void Engine::ComponentBecameDead(Component& c) {
    // Done first, so the component is already marked dead and unlisted when OnDisable runs.
    ForgetComponent(c);
    c.OnDisable();
    c.OnBecameDead();
}

// Slots are nulled, not erased, because this can happen during a RunList walk and erasing would
// shift the indexes other components hold. CompactLists removes the holes later.
void Engine::ForgetComponent(Component& c) {
    c.m_isLive = false;
    c.m_pendingStart = false;
    for (int l = 0; l < 3; ++l)
        if (c.m_listIndex[l] >= 0) {
            m_lists[l][c.m_listIndex[l]] = nullptr;
            c.m_listIndex[l] = -1;
            m_listsDirty = true;
        }
}

size_t Engine::liveUpdateCount() const {
    size_t n = 0;
    // Null slots linger until the next compaction, so the list's size would count too many.
    for (auto* c : m_lists[kUpdate]) n += c ? 1 : 0;
    return n;
}

void Engine::RunInvokes() {
    // Entries added by an invoked function are kept for later frames.
    const size_t n = m_invokes.size();
    // Entries are only flagged during the loop and erased after it, so indexes hold while
    // functions add or cancel timers.
    for (size_t i = 0; i < n && i < m_invokes.size(); ++i) {
        if (m_invokes[i].cancelled) continue;
        if (!m_invokes[i].owner) {
            m_invokes[i].cancelled = true;
            continue;
        }
        if (m_invokes[i].due > m_time + 1e-6) continue;
        auto fn = m_invokes[i].fn; // the entry may move while fn runs
        // Updated before the call, so the function can cancel its own repeat. Adding to the due
        // time avoids drift: due at 1.0 with period 0.5 but run at 1.02, it is next due at 1.5. An
        // overdue repeat catches up by one call per frame.
        if (m_invokes[i].period > 0) m_invokes[i].due += m_invokes[i].period;
        else m_invokes[i].cancelled = true;
        fn();
    }
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Engine::AddInvoke(MonoBehaviour* owner, std::string name, double first, double period,
                       std::function<void()> fn) {
    m_invokes.push_back({Ref<MonoBehaviour>(owner), std::move(name), first, period, std::move(fn)});
}

void Engine::CancelInvoke(const MonoBehaviour* owner, const std::string* name) {
    // Only marks entries, since the call may come from a function RunInvokes is running.
    for (auto& e : m_invokes)
        if (e.owner.get() == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool Engine::IsInvoking(const MonoBehaviour* owner, const std::string* name) const {
    for (auto& e : m_invokes)
        if (!e.cancelled && e.owner.get() == owner && (!name || e.name == *name)) return true;
    return false;
}

void Engine::StopCoroutinesOf(const MonoBehaviour* owner) { m_coroutines->StopAll(owner); }

} // namespace engine
