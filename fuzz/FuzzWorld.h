#pragma once

// What the fuzz targets share: a fresh engine world per input (for the shop and store targets), a
// scratch folder, and a failure that stops the fuzzer with a message (libFuzzer keeps the input).
// The board targets play on the board's rules alone (FuzzBoard.h).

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

// A fresh engine world: objects destroyed, an in-memory store, log echo off and the recent lines
// cleared, the clock fixed at kNow, the random stream seeded, the tile templates without
// pictures, the session's references to a board cleared.
void freshWorld(uint32_t seed);

// Runs engine frames of 0.1 s.
void stepFrames(int frames);

}  // namespace fuzz
