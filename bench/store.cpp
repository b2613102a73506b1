// Latency of one save-store set (a committed write) and one get, on a file store in a temporary
// folder. Reports the median and the 99th percentile of single operations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/providers/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kKeys = 64;  // distinct keys cycled through, like a save's counters

// Owns both the temporary folder and the store in it for one benchmark run. The store pointer can
// be null when opening fails, so each benchmark tests it before the first call.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "vd-bench-store-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, so it needs this writable string,
        // and dir_ is copied only after that.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store = std::move(vd::SqliteStore::Open(dir_).store);
    }
    ~TempStore() {
        // Members are destroyed after this body, so without the reset the store would still be
        // open while its folder is deleted. The error_code overload keeps a failed removal from
        // throwing out of the destructor.
        store.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::unique_ptr<vd::SqliteStore> store;

private:
    fs::path dir_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    // With no samples, size() - 1 would wrap around and the index would be far out of range.
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // Rounds the rank down: with 1000 samples, p99 reads index 989 (0.99 * 999 = 989.01) and p50
    // index 499.
    auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

template <typename Op>
void Measure(benchmark::State& state, Op&& op) {
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The operation sees 0 to 63 and then 0 again, so from the 65th call on a set overwrites
        // an existing key.
        op(i++ % kKeys);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ReportPercentiles(state, micros);
}

void BM_StoreSetInt(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("no store");
    Measure(state, [&](int k) { benchmark::DoNotOptimize(t.store->SetInt("key" + std::to_string(k), k)); });
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_StoreSetDocument(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("no store");
    const std::string document(4096, 'd');  // about the size of the armory's documents
    // Four documents take turns: k = 5 writes doc1.
    Measure(state, [&](int k) { benchmark::DoNotOptimize(t.store->SetString("doc" + std::to_string(k % 4), document)); });
}
BENCHMARK(BM_StoreSetDocument)->Unit(benchmark::kMicrosecond);

void BM_StoreGet(benchmark::State& state) {
    TempStore t;
    if (!t.store) return state.SkipWithError("no store");
    // Every key is written before the timed loop, so the gets look up keys that were set.
    for (int k = 0; k < kKeys; ++k) t.store->SetInt("key" + std::to_string(k), k);
    Measure(state, [&](int k) { benchmark::DoNotOptimize(t.store->GetInt("key" + std::to_string(k))); });
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);

}  // namespace
