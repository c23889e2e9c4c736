// What a commit costs the frame it runs in while another process holds the store's write lock (a
// second copy of the game, a backup tool, sqlite3 on the file): the commit is refused after a short
// wait and retried later, so the frame loses at most that wait.
//
//   ./build-bench/StoreLockBench [--data-dir DIR] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "platform/SqliteStore.h"

namespace {

constexpr int kOps = 40;

std::string g_dir;
std::vector<double> g_lockedUs;
std::vector<double> g_freeUs;

// Arg 1: another connection holds the write lock during every commit; 0: nobody does.
void BM_PersistWhileLocked(benchmark::State& state) {
    const bool locked = state.range(0) != 0;
    const std::string path = g_dir + "/save.db";
    removeStoreFiles(path);
    std::vector<double> samples;
    {
        platform::SqliteStore store(path);
        store.setInt("player_coin", 0);
        if (!store.persist()) state.SkipWithError("the store cannot persist");
        sqlite3* other = nullptr;
        sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
        if (locked) sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        int n = 0;
        for (auto _ : state) {
            store.setInt("player_coin", ++n);
            const bool ok = timeOne(state, samples, [&] { return store.persist(); });
            if (ok == locked) state.SkipWithError(locked ? "a commit got past the lock" : "a commit failed");
        }
        if (locked) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
        store.persist();
    }
    reportSamples(state, samples, locked ? g_lockedUs : g_freeUs);
}
BENCHMARK(BM_PersistWhileLocked)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("locked")
    ->Iterations(kOps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!runInDataFolder(argc, argv, "store-lock-bench", g_dir)) return 1;
    if (!g_lockedUs.empty() && !g_freeUs.empty()) {
        const Summary locked = summarize(g_lockedUs), free = summarize(g_freeUs);
        std::printf("\npersist() of one changed value, %zu samples each, folder %s\n", g_lockedUs.size(),
                    platform::Device::dataDir().c_str());
        std::printf("  file free:                    median %8.1f us  p99 %8.1f us\n", free.median, free.p99);
        std::printf(
            "  write lock held elsewhere:    median %8.1f us  p99 %8.1f us (refused, retried later)\n",
            locked.median, locked.p99);
        std::printf("  target: a refused commit costs the frame <= %d ms (a 60 Hz frame is 16.7 ms)\n",
                    platform::SqliteStore::kBusyWaitMs * 2);
    }
    return 0;
}
