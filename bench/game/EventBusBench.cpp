// The event bus: an invocation of a kind with 10 callbacks, and the heap allocations it makes
// (counted by replacing the global operator new; reported as "allocs/invoke").

#include "game/Managers/Events/EventManager.hpp"
#include "game/Managers/Events/IntArgs.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/AllocationCounter.hpp"

namespace {

using namespace Kestrun::Managers::Events;

struct Counter {
    long long sum = 0;
    // The cast is unchecked, so the event must be invoked with an IntArgs, as the benchmark below
    // does.
    void OnEvent(EventArgs* a) { sum += static_cast<IntArgs*>(a)->value; }
};

void BM_InvokeTenCallbacks(benchmark::State& state) {
    EventManager bus;
    bus.Initialize();
    Counter counters[10];
    for (auto& c : counters)
        bus.Register(EventTypes::CurrencyEarned, Callback(&c, &Counter::OnEvent), false);
    IntArgs args(1);
    // Read after the callbacks are registered, so allocations made by setting up the bus are left
    // out.
    const long long before = static_cast<long long>(engine::AllocationCount());
    for (auto _ : state) {
        bus.InvokeEvent(EventTypes::CurrencyEarned, &args);
        benchmark::ClobberMemory();
    }
    const long long allocations = static_cast<long long>(engine::AllocationCount()) - before;
    // An average over the timed passes: 2000 allocations in 1000 passes show as 2. One allocation
    // per callback would show as 10.
    state.counters["allocs/invoke"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
    // Uses a sum after the loop, so the compiler cannot treat the callbacks' additions as dead
    // work.
    benchmark::DoNotOptimize(counters[0].sum);
}
BENCHMARK(BM_InvokeTenCallbacks);

void BM_StationaryTenCallbacks(benchmark::State& state) {
    EventManager bus;
    bus.Initialize();
    Counter counters[10];
    // c is a reference to an array element, so the lambda's [&c] refers to that element and stays
    // valid after the loop, as long as counters lives.
    for (auto& c : counters)
        bus.RegisterOnStationary(Callback(&c, "stationary", [&c](EventArgs*) { ++c.sum; }), false);
    Vector3Args args;
    const long long before = static_cast<long long>(engine::AllocationCount());
    for (auto _ : state)
        bus.RunOnStationary(&args);
    state.counters["allocs/invoke"] =
        benchmark::Counter(static_cast<double>(static_cast<long long>(engine::AllocationCount()) - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StationaryTenCallbacks);

} // namespace

BENCHMARK_MAIN();
