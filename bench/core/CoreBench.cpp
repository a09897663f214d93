// Frame cost of the player loop and the cost of Instantiate.

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Registry.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct Idle : MonoBehaviour {};
// The counterpart of Idle, which overrides nothing: here a frame has an Update to run on the
// object, with a tiny body so that the loop around it dominates.
struct Busy : MonoBehaviour {
    float acc = 0;
    void Update() override { acc += Time::deltaTime; }
};
struct Part : MonoBehaviour {
    int value = 0;
    Ref<GameObject> link;
    // The field names must match the keys in the JSON that InstantiatePrefab writes.
    static void Reflect(ClassBuilder<Part>& c) { c.Field("value", &Part::value).Field("link", &Part::link); }
};

void FrameIdle(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Engine e;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("idle")->AddComponent<Idle>();
    // One frame before the timed loop keeps first-frame work for the new objects out of the
    // result.
    e.Frame();
    for (auto _ : state) e.Frame();
    state.SetLabel(std::to_string(state.range(0)) + " idle objects");
}
BENCHMARK(FrameIdle)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FrameUpdating(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Engine e;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("busy")->AddComponent<Busy>();
    e.Frame();
    for (auto _ : state) e.Frame();
    state.SetLabel(std::to_string(state.range(0)) + " objects with Update");
}
BENCHMARK(FrameUpdating)->Arg(1000)->Unit(benchmark::kMicrosecond);

void InstantiatePrefab(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    const auto dir = std::filesystem::temp_directory_path() / "blockyard-bench-core";
    std::filesystem::create_directories(dir / "prefabs");
    {
        // The inner block closes the stream, and so flushes the file, before LoadPrefab reads it.
        // Opening truncates, so a file left by an earlier run is replaced.
        std::ofstream out(dir / "prefabs" / "Twenty.json");
        out << R"({"objects": [)";
        for (int i = 0; i < 20; ++i) {
            if (i) out << ",";
            out << R"({"id": )" << i << R"(, "name": "part)" << i << '"';
            // Builds a tree with three children per node: parts 1 to 3 hang under 0, 4 to 6 under
            // 1, and 19 under 6. Only part 0 has no parent.
            if (i) out << R"(, "parent": )" << (i - 1) / 3;
            out << R"(, "transform": {"position": [)" << i << R"(, 0, 0]})";
            // All twenty links, the root's own included, point at id 0, so the copied prefab holds
            // references between objects as well as plain values.
            out << R"(, "components": [{"type": "Part", "fields": {"value": )" << i
                << R"(, "link": {"ref": 0}}}]})";
        }
        out << "]}";
    }
    EngineOptions o;
    o.assetRoot = dir.string();
    Engine e(o);
    GameObject* prefab = e.assets().LoadPrefab("prefabs/Twenty.json");
    int n = 0;
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab);
        benchmark::DoNotOptimize(copy);
        // On the 256th pass the 255 earlier copies have been handed to Destroy, and the newest one
        // not yet. The frame runs with the clock paused, so it adds nothing to the measured time.
        if (++n % 256 == 0) {
            state.PauseTiming();
            e.Frame(); // let the destroy queue run so the scene does not grow without bound
            state.ResumeTiming();
        }
        // Inside the timed region, so the figure covers the Destroy call along with Instantiate.
        Destroy(copy);
    }
    state.SetLabel("20-object prefab");
}
BENCHMARK(InstantiatePrefab)->Unit(benchmark::kMicrosecond);

} // namespace

BY_COMPONENT(Part)

BENCHMARK_MAIN();
