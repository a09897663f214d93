#include "game/Utility/Delayer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <exception>
#include <limits>

namespace Kestrun::Utility {

namespace {

constexpr size_t kDelaysReserve = 64; // delays pending (and cancelled ones) with room kept
constexpr int kPrewarmedFrames = 32;  // delay routines whose frames are made up front

// The object that carries the waiting routines. It lives outside every level scene, so a
// delay outlives the component and the level that started it.
class DelayRunner final : public engine::MonoBehaviour {};

std::vector<int>& Pending() {
    static std::vector<int> pending;
    return pending;
}

void Prewarm();

engine::Ref<DelayRunner>& Runner() {
    static engine::Ref<DelayRunner> runner;
    if (!runner) {
        auto* go = engine::GameObject::Create("Delayer");
        engine::DontDestroyOnLoad(go);
        runner = go->AddComponent<DelayRunner>();
        // A new runner means a new engine: delays of an earlier one died with it.
        Pending().clear();
        Prewarm();
    }
    return runner;
}

bool Contains(const std::vector<int>& v, int n) {
    return std::find(v.begin(), v.end(), n) != v.end();
}

void Finish(int delayId, const engine::InlineFunction<void()>& action) {
    auto& pending = Pending();
    if (auto it = std::find(pending.begin(), pending.end(), delayId); it != pending.end())
        pending.erase(it);
    auto& cancelled = Delayer::cancelledDelays;
    if (auto it = std::find(cancelled.begin(), cancelled.end(), delayId); it != cancelled.end()) {
        cancelled.erase(it);
        return;
    }
    if (action)
        action();
}

engine::Coroutine StartDelay(float duration, engine::InlineFunction<void()> action, int delayId) {
    const float end = engine::Time::time + duration;
    while (engine::Time::time < end)
        co_await engine::WaitForNextFrame{};
    Finish(delayId, action);
}

// Room for the pending and cancelled numbers, and routine frames made and dropped at once so
// that the frame pool holds them: delays started in play then allocate nothing.
void Prewarm() {
    Pending().reserve(kDelaysReserve);
    Delayer::cancelledDelays.reserve(kDelaysReserve);
    std::vector<engine::Coroutine> frames;
    frames.reserve(kPrewarmedFrames);
    for (int i = 0; i < kPrewarmedFrames; ++i) frames.push_back(StartDelay(0.f, nullptr, 0));
}

} // namespace

const std::vector<int>& Delayer::PendingDelays() {
    return Pending();
}

int Delayer::Delay(float duration, engine::InlineFunction<void()> action) {
    DelayRunner* runner =
        Runner().get(); // first, so a fresh engine's state is reset before the draw
    int delayId = 0;
    do {
        delayId = engine::Random::Range(0, std::numeric_limits<int>::max());
    } while (Contains(cancelledDelays, delayId) || Contains(Pending(), delayId));

    if (duration <= 0.f) {
        // Ends at once: the action runs inside this call, before the number is handed out.
        if (action) {
            try {
                action();
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("Delayer: a delayed action failed: ") +
                                        e.what());
            }
        }
        return delayId;
    }
    Pending().push_back(delayId);
    runner->StartCoroutine(StartDelay(duration, std::move(action), delayId));
    return delayId;
}

void Delayer::CancelDelay(int delayId) {
    if (!Contains(cancelledDelays, delayId))
        cancelledDelays.push_back(delayId);
}

} // namespace Kestrun::Utility
