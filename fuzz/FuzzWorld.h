#pragma once

// What the fuzz targets share: a fresh engine world per input, the play screen's board without
// its pictures (as the level checker runs it), a few moves, the saved-game round trip, a scratch
// folder, and a failure that stops the fuzzer with a message (libFuzzer keeps the input).

#include <cstdint>
#include <string>

class Map;
class LogicLevel;
class TimeBar;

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

// A play screen's board: countdown, board controller and level logic wired as the play screen
// wires them. The level of GameStatic::currentMode / currentLevel starts (and the saved game in
// GameStatic::mapData is laid over the deal) when setup() runs.
struct Board {
    Map* map = nullptr;
    LogicLevel* logic = nullptr;
    TimeBar* bar = nullptr;
    bool started() const;  // the level loaded and the board has a grid
};
Board makeBoard();
void setup(Board& b);

// Runs engine frames of 0.1 s.
void stepFrames(int frames);

// Takes up to `moves` takeable pairs, each chosen by the next byte of `choices` (cycled), with
// the frames of the removal between them. Stops early when the board is over or has no pair.
// Returns the moves made.
int playMoves(Board& b, int moves, const std::string& choices);

// Saves the game through the session (as every removal and the timer do) and checks that the
// stored text reads back to the live board: every cell of both grids, every spawner with both
// clocks, the remaining time. Returns the stored text.
std::string saveAndCheckRoundTrip(const Board& b);

// The board's grids as text (both layers, all rows), to compare two boards.
std::string gridText(const Map& map);

}  // namespace fuzz
