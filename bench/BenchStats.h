// What the benchmark programs share: timed samples of single operations with their median and 99th
// percentile, the store files they leave and a main that runs in a scratch folder of the data
// folder. Whole frames drawn on the offscreen driver are in OffscreenFrame.h.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Device.h"

// ------------------------------------------------------------------------------ samples

struct Summary {
    double median = 0, p99 = 0;
};

inline Summary summarize(std::vector<double> us) {
    Summary s;
    if (us.empty()) return s;
    std::sort(us.begin(), us.end());
    s.median = us[us.size() / 2];
    s.p99 = us[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(us.size()))) - 1];
    return s;
}

// Times one operation of a manual-time benchmark: the time goes to Google Benchmark and, in
// microseconds, to the samples. Returns what the operation returns.
template <class Op>
auto timeOne(benchmark::State& state, std::vector<double>& samples, Op&& op) {
    const auto start = std::chrono::steady_clock::now();
    const auto record = [&] {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1e6);
    };
    if constexpr (std::is_void_v<std::invoke_result_t<Op&>>) {
        op();
        record();
    } else {
        auto result = op();
        record();
        return result;
    }
}

// The run's median and p99 as counters (median_us, p99_us); its samples are added to `all`.
inline void reportSamples(benchmark::State& state, const std::vector<double>& samples,
                          std::vector<double>& all) {
    const Summary s = summarize(samples);
    state.counters["median_us"] = s.median;
    state.counters["p99_us"] = s.p99;
    all.insert(all.end(), samples.begin(), samples.end());
}

// The arguments of a benchmark of single timed operations: back to back (pause_ms 0) and 3 ms
// apart, `Ops` operations each, in microseconds of manual time.
template <int Ops>
void pacedOperations(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(3)->ArgName("pause_ms")->Iterations(Ops)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// One line of the closing table: median and p99 back to back, then paced.
inline void printPacedRow(const char* label, const Summary& backToBack, const Summary& paced) {
    std::printf("%smedian %7.1f us  p99 %7.1f us   median %7.1f us  p99 %7.1f us\n", label, backToBack.median,
                backToBack.p99, paced.median, paced.p99);
}

// ------------------------------------------------------------------------------ disk

// An SQLite store file with its write-ahead log and shared-memory index.
inline void removeStoreFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// The main of a benchmark that writes to disk: --data-dir DIR (or --data-dir=DIR) chooses the data
// folder, everything else goes to Google Benchmark. The benchmarks run with `scratch` set to a new
// folder "<data folder>/<name>-<pid>", removed afterwards. False when an argument was not understood.
inline bool runInDataFolder(int argc, char** argv, const std::string& name, std::string& scratch) {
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
    scratch = platform::Device::dataDir() + "/" + name + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(scratch);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return true;
}
