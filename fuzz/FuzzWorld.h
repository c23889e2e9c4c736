#pragma once

// What the fuzz targets share: a fresh session per input (store, log, clock, random stream), a
// scratch folder, and a failure that stops the fuzzer with a message (libFuzzer keeps the input).
// The board targets play on the board's rules alone (FuzzBoard.h); the two targets that drive
// the shop's card form and the game's start with their on-screen parts add the engine's world
// (FuzzEngine.h).

#include <cstdint>
#include <string>

namespace fuzz {

// The fixed "now" of every run (2023-11-14 22:13:20 UTC): runs are reproducible.
constexpr int64_t kNow = 1700000000;

// Prints `what` (and `detail` when given) and aborts, so libFuzzer records the input.
[[noreturn]] void fail(const std::string& what, const std::string& detail = "");

// One folder for the whole process (under /dev/shm when it is there, else the temp folder),
// emptied by clear().
class Scratch {
  public:
    static const std::string& dir();
    static std::string file(const std::string& name) { return dir() + "/" + name; }
    // Removes everything inside the folder (the folder stays).
    static void clear();
    static void write(const std::string& path, const std::string& bytes);
    static std::string read(const std::string& path);
};

// A fresh session for each input: an in-memory store, log echo off and the recent lines cleared,
// the clock fixed at kNow, the random stream seeded, no saved board, score or replay count.
void freshSession(uint32_t seed);

}  // namespace fuzz
