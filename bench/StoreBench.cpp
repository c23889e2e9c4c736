// Cost of "set one value and make it persistent": the SQLite store (one commit into the WAL) against
// rewriting a whole preferences file of the same 200 keys through a temporary file, fsync and rename.
// Both run on the disk of the data folder (--data-dir DIR to choose another), in the same run.
//
//   ./build-bench/StoreBench [--data-dir DIR] [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/Device.h"
#include "platform/SqliteStore.h"

namespace {

constexpr int kKeys = 200;
constexpr int kOps = 1000;

using Clock = std::chrono::steady_clock;

std::string g_dir;              // scratch folder inside the data folder
std::vector<double> g_storeUs;  // every sample of every repetition, back to back
std::vector<double> g_pacedUs;  // the same, 3 ms apart
std::vector<double> g_fileUs;
std::vector<double> g_pacedFileUs;

std::string keyName(int k) {
    return "num_item_type_" + std::to_string(k);
}

struct Summary {
    double median = 0, p99 = 0;
};

Summary summarize(std::vector<double> us) {
    Summary s;
    if (us.empty()) return s;
    std::sort(us.begin(), us.end());
    s.median = us[us.size() / 2];
    s.p99 = us[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(us.size()))) - 1];
    return s;
}

void addCounters(benchmark::State& state, const std::vector<double>& us) {
    const Summary s = summarize(us);
    state.counters["median_us"] = s.median;
    state.counters["p99_us"] = s.p99;
}

void removeStoreFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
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
            const auto start = Clock::now();
            store.setInt(keys[static_cast<size_t>(n % kKeys)], n);
            const bool ok = store.persist();
            const std::chrono::duration<double> took = Clock::now() - start;
            if (!ok) state.SkipWithError("persist failed");
            state.SetIterationTime(took.count());
            samples.push_back(took.count() * 1e6);
            ++n;
        }
    }
    removeStoreFiles(path);
    addCounters(state, samples);
    auto& all = pause.count() > 0 ? g_pacedUs : g_storeUs;
    all.insert(all.end(), samples.begin(), samples.end());
}
BENCHMARK(BM_StoreSetIntPersist)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("pause_ms")
    ->Iterations(kOps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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
        const auto start = Clock::now();
        prefs[keyName(n % kKeys)] = n;
        const bool ok = writeWholeFile(path, prefs.dump());
        const std::chrono::duration<double> took = Clock::now() - start;
        if (!ok) state.SkipWithError("rewrite failed");
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1e6);
        ++n;
    }
    std::remove(path.c_str());
    addCounters(state, samples);
    auto& all = pause.count() > 0 ? g_pacedFileUs : g_fileUs;
    all.insert(all.end(), samples.begin(), samples.end());
}
BENCHMARK(BM_PrefsFileRewrite)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("pause_ms")
    ->Iterations(kOps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // --data-dir DIR (or --data-dir=DIR) is ours; everything else goes to Google Benchmark.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
            platform::Device::setDataDir(argv[++i]);
        } else if (std::strncmp(argv[i], "--data-dir=", 11) == 0) {
            platform::Device::setDataDir(argv[i] + 11);
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    g_dir = platform::Device::dataDir() + "/store-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_dir);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);

    if (!g_storeUs.empty() && !g_pacedUs.empty() && !g_fileUs.empty() && !g_pacedFileUs.empty()) {
        const Summary store = summarize(g_storeUs), paced = summarize(g_pacedUs);
        const Summary file = summarize(g_fileUs), pacedFile = summarize(g_pacedFileUs);
        std::printf("\nset one int + make it persistent, %zu samples each, folder %s\n", g_storeUs.size(),
                    platform::Device::dataDir().c_str());
        std::printf("                                           back to back                 3 ms apart\n");
        std::printf(
            "  SQLite store (WAL, synchronous=NORMAL): median %7.1f us  p99 %7.1f us   median %7.1f us  p99 "
            "%7.1f us\n",
            store.median, store.p99, paced.median, paced.p99);
        std::printf(
            "  whole file, temp + fsync + rename:      median %7.1f us  p99 %7.1f us   median %7.1f us  p99 "
            "%7.1f us\n",
            file.median, file.p99, pacedFile.median, pacedFile.p99);
        std::printf(
            "  median speed-up %.1fx back to back, %.1fx paced (target >= 10x);"
            " store p99 %.3f / %.3f ms (target <= 2 ms)\n",
            file.median / store.median, pacedFile.median / paced.median, store.p99 / 1000.0,
            paced.p99 / 1000.0);
    }
    return 0;
}
