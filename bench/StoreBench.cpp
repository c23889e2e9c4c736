// Cost of "set one value and make it persistent": the SQLite store (one commit into the WAL) against
// rewriting a whole preferences file of the same 200 keys through a temporary file, fsync and rename.
// Both run on the disk of the data folder (--data-dir DIR to choose another), in the same run.
//
//   ./build-bench/StoreBench [--data-dir DIR] [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "BenchStats.h"
#include "platform/Device.h"
#include "platform/SqliteStore.h"

namespace {

constexpr int kKeys = 200;
constexpr int kOps = 1000;

std::string g_dir;              // scratch folder inside the data folder
std::vector<double> g_storeUs;  // every sample of every repetition, back to back
std::vector<double> g_pacedUs;  // the same, 3 ms apart
std::vector<double> g_fileUs;
std::vector<double> g_pacedFileUs;

std::string keyName(int k) {
    return "num_item_type_" + std::to_string(k);
}

// Arg: milliseconds between two operations. Back to back (0) measures the commit alone; paced (3)
// lets the background checkpoints run during the measurement, as they do in a game (the pause
// itself makes every operation slower: caches and the CPU cool down between two of them).
void BM_StoreSetIntPersist(benchmark::State& state) {
    const auto pause = std::chrono::milliseconds(state.range(0));
    const std::string path = g_dir + "/save.db";
    removeStoreFiles(path);
    std::vector<double> samples;
    {
        platform::SqliteStore store(path);
        for (int k = 0; k < kKeys; ++k) store.setInt(keyName(k), k);
        if (!store.persist()) state.SkipWithError("the store cannot persist");
        std::vector<std::string> keys;
        for (int k = 0; k < kKeys; ++k) keys.push_back(keyName(k));
        samples.reserve(kOps);
        int n = 0;
        for (auto _ : state) {
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
            const bool ok = timeOne(state, samples, [&] {
                store.setInt(keys[static_cast<size_t>(n % kKeys)], n);
                return store.persist();
            });
            if (!ok) state.SkipWithError("persist failed");
            ++n;
        }
    }
    removeStoreFiles(path);
    reportSamples(state, samples, pause.count() > 0 ? g_pacedUs : g_storeUs);
}
BENCHMARK(BM_StoreSetIntPersist)->Apply(pacedOperations<kOps>);

bool writeWholeFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void BM_PrefsFileRewrite(benchmark::State& state) {
    const auto pause = std::chrono::milliseconds(state.range(0));
    const std::string path = g_dir + "/prefs.json";
    nlohmann::json prefs = nlohmann::json::object();
    for (int k = 0; k < kKeys; ++k) prefs[keyName(k)] = k;
    if (!writeWholeFile(path, prefs.dump())) state.SkipWithError("cannot write the preferences file");
    std::vector<double> samples;
    samples.reserve(kOps);
    int n = 0;
    for (auto _ : state) {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        const bool ok = timeOne(state, samples, [&] {
            prefs[keyName(n % kKeys)] = n;
            return writeWholeFile(path, prefs.dump());
        });
        if (!ok) state.SkipWithError("rewrite failed");
        ++n;
    }
    std::remove(path.c_str());
    reportSamples(state, samples, pause.count() > 0 ? g_pacedFileUs : g_fileUs);
}
BENCHMARK(BM_PrefsFileRewrite)->Apply(pacedOperations<kOps>);

}  // namespace

int main(int argc, char** argv) {
    if (!runInDataFolder(argc, argv, "store-bench", g_dir)) return 1;

    if (!g_storeUs.empty() && !g_pacedUs.empty() && !g_fileUs.empty() && !g_pacedFileUs.empty()) {
        const Summary store = summarize(g_storeUs), paced = summarize(g_pacedUs);
        const Summary file = summarize(g_fileUs), pacedFile = summarize(g_pacedFileUs);
        std::printf("\nset one int + make it persistent, %zu samples each, folder %s\n", g_storeUs.size(),
                    platform::Device::dataDir().c_str());
        std::printf("                                           back to back                 3 ms apart\n");
        printPacedRow("  SQLite store (WAL, synchronous=NORMAL): ", store, paced);
        printPacedRow("  whole file, temp + fsync + rename:      ", file, pacedFile);
        std::printf(
            "  median speed-up %.1fx back to back, %.1fx paced (target >= 10x);"
            " store p99 %.3f / %.3f ms (target <= 2 ms)\n",
            file.median / store.median, pacedFile.median / paced.median, store.p99 / 1000.0,
            paced.p99 / 1000.0);
    }
    return 0;
}
