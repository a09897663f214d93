// Latency of a durable set on the SQLite store (WAL, synchronous=NORMAL, one transaction per
// set), on a file in a fresh temporary folder. Set TMPDIR to measure another disk.

#include "engine/prefs/PlayerPrefs.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "blockyard-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        m_dir = pattern;
        store = engine::OpenSqlitePrefs((m_dir / "prefs.sqlite3").string());
        if (!store) {
            std::abort();
        }
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::unique_ptr<engine::PrefsStore> store;

private:
    fs::path m_dir;
};

void BM_SetInt(benchmark::State& state) {
    TempStore t;
    engine::PrefsStore::Entry e{"coins", engine::PrefsStore::Kind::Int, 0, 0, {}};
    for (auto _ : state) {
        ++e.i;
        benchmark::DoNotOptimize(t.store->Set(e));
    }
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

// The value's length in bytes; keys cycle over 64 names so rows are replaced, not only grown.
void BM_SetString(benchmark::State& state) {
    TempStore t;
    engine::PrefsStore::Entry e{"", engine::PrefsStore::Kind::String, 0, 0, {}};
    e.s = std::string(static_cast<size_t>(state.range(0)), 's');
    int n = 0;
    for (auto _ : state) {
        e.key = "slot." + std::to_string(n++ % 64);
        e.s[0] = static_cast<char>('a' + n % 26);
        benchmark::DoNotOptimize(t.store->Set(e));
    }
}
BENCHMARK(BM_SetString)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);

// For comparison: a read served by the kept statement from SQLite's page cache.
void BM_GetInt(benchmark::State& state) {
    TempStore t;
    engine::PrefsStore::Entry e{"coins", engine::PrefsStore::Kind::Int, 0, 0, {}};
    e.i = 5;
    t.store->Set(e);
    engine::PrefsStore::Entry out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.store->Get("coins", out));
    }
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
