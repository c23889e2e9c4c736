#pragma once

// The level checker: deals every level with a range of seeds and plays it headless with a bot, on
// the board's rules alone (the headless game: the rules with the game's timing of the removal,
// the spawners' clocks, the reshuffles and the countdown, frame by frame with a fixed step). No
// engine, objects, store or sound.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "rules/Board.h"


namespace levelcheck {

// One level as the game starts it: a mode (Const::GAME_MODE_*) and a level number of that mode.
// Event level n plays the hard-2 file that the game's event list names.
struct LevelId {
    int32_t mode = 0;
    int32_t level = 1;

    // "normal 7", "hard1 3", "hard2 12", "event 6".
    std::string label() const;
    // The resource the game reads, e.g. "Level/HardMode2/level20" for event 6; empty when the
    // game cannot form one.
    std::string resource() const;
};

// How a game ended.
enum class Outcome {
    won,         // the board was cleared before the time ran out
    time,        // the countdown ran out
    ice,         // ice dead end: ice that can no longer be broken, or fewer than two tiles free of ice
    stuck,       // no pair to take and the free reshuffle gave up; the countdown would run out
    noDeal,      // the deal placed nothing playable (an odd deck, or an empty board)
    loadFailed,  // the level file could not be read
};
const char* outcomeName(Outcome o);

enum class Bot {
    random,  // any takeable pair, uniformly over the game's pair list
    smart,   // first a pair next to a running clock, then one next to ice, else any
};

struct PlayOptions {
    float moveSeconds = 2.5f;  // level time per move
    float frameStep = 0.1f;    // frame step, at most 0.1 (the game's longest frame)
    Bot bot = Bot::random;
    // Also report the proof of each seed's deal, as a level without spawners deals it
    // (provenDeal()), and give the deal shown to the solver on its own.
    bool proof = false;
};

// One game of one level with one seed.
struct GameResult {
    uint32_t seed = 0;
    Outcome outcome = Outcome::loadFailed;
    int32_t moves = 0;       // pairs taken
    int32_t reshuffles = 0;  // free reshuffles (in the deal, after a removal, after spawned ice)
    float timeUsed = 0;      // elapsed level time at the end
    int32_t stars = 0;       // the timer's stars at the end (a win only)
    bool dealValid = false;  // the deal filled every open cell with an even number of each kind
    int32_t tilesDealt = 0;
    int32_t tilesLeft = 0;   // tiles on the board at the end
    std::string problem;     // why the deal or the load failed, or why the bot got stuck
    std::string finalBoard;  // the board when a game is lost (boardText), empty for a win
    // With PlayOptions::proof, on a level without spawners (`proves`): whether the seed's deal
    // was proven clearable (its order of pairs checked on the running game), the deals it took,
    // whether the first was; then the solver on its own on the deal shown: whether it proved it,
    // its time and the deal when it could not decide (boardText).
    bool proves = false;
    bool dealProven = false;
    int32_t dealAttempts = 0;
    bool firstDealProven = false;
    bool solverProven = false;
    std::vector<double> solveSeconds;
    std::vector<std::string> undecided;
    // On a level without spawners: the boards the game showed (the deal and every reshuffle), and
    // those of them proven clearable, each one's order of pairs checked again on the running game.
    int32_t boardsShown = 0;
    int32_t boardsProven = 0;
};

GameResult playLevel(const LevelId& id, uint32_t seed, const PlayOptions& options = {});
// Only the deal: loads the level and checks the dealt board (outcome won when it is valid, with
// no move made).
GameResult dealLevel(const LevelId& id, uint32_t seed);

// The problem of a dealt board (an open cell left empty, a kind an odd number of times, nothing
// dealt); empty when the deal is valid. `tiles` gets the number of tiles dealt.
std::string dealProblem(const rules::Board& board, int32_t& tiles);
// The board as text, top row first: one cell is two characters, the kind in base 36 (0-9, a-z)
// or '.' for empty, '#' for a stone, '+' for a crate, followed by '*' under ice and ' ' otherwise.
std::string boardText(const rules::Board& board);

// Everything the checker reports about one level over its seeds.
struct LevelReport {
    LevelId id;
    std::string resource;
    int32_t seeds = 0;
    bool loaded = false;
    bool dealValid = false;                                           // every seed dealt a valid board
    std::string problem;                                              // the first load or deal problem
    float timeDead = 0, timeStar1 = 0, timeStar2 = 0, timeStar3 = 0;  // from the level file
    int32_t wins = 0;
    int32_t timeOuts = 0, iceDeadEnds = 0, stuck = 0, noDeal = 0;
    double meanMoves = 0;            // over all seeds
    double meanReshuffles = 0;       // over all seeds
    double meanTimeWon = 0;          // over the wins
    float maxTimeWon = 0;            // over the wins
    std::array<int32_t, 4> stars{};  // wins by stars earned (index 0 … 3)
    double seconds = 0;              // wall time spent on this level
    std::vector<GameResult> games;   // one per seed, in seed order
    // With PlayOptions::proof, on a level without spawners: the seeds' deals proven clearable, the
    // first deals proven, the deals the solver proved on its own, every solve's time and the
    // boards the solver could not decide.
    bool proves = false;
    int32_t deals = 0, dealsProven = 0, firstDealsProven = 0, solverProven = 0;
    std::vector<double> solveSeconds;
    std::vector<std::string> undecided;

    double winRate() const { return seeds > 0 ? static_cast<double>(wins) / seeds : 0.0; }
    double iceRate() const { return seeds > 0 ? static_cast<double>(iceDeadEnds) / seeds : 0.0; }
    double provenRate() const { return deals > 0 ? static_cast<double>(dealsProven) / deals : 0.0; }
    // Every seed's deal was proven clearable (true for a level that does not prove its boards).
    bool fullyProven() const { return !proves || dealsProven == deals; }
    // The solve time at quantile q (0 .. 1) in seconds, 0 without solves.
    double solveQuantile(double q) const;
};

// Plays seeds firstSeed … firstSeed + seeds − 1.
LevelReport checkLevel(const LevelId& id, int32_t seeds, const PlayOptions& options = {},
                       uint32_t firstSeed = 1);

// checkLevel for each level, spread over `jobs` worker processes; the reports come back in the order of `ids`, the same as from one process. The levels
// a failed worker did not bring back are checked here.
std::vector<LevelReport> checkLevels(const std::vector<LevelId>& ids, int32_t seeds, const PlayOptions& options,
                                     uint32_t firstSeed, int jobs);
// The default number of workers: the processors this process may run on (its CPU affinity mask),
// at least 1.
int defaultJobs();
// The whole report, every game included, and back (what a worker sends).
nlohmann::json reportToWire(const LevelReport& r);
LevelReport reportFromWire(const nlohmann::json& j);

// The levels of a mode in play order (normal 1 … 29, hard1 1 … 10, hard2 1 … 40, event 1 … 10).
std::vector<LevelId> levelsOf(int32_t mode);
// Every level of every mode, in the order above.
std::vector<LevelId> allLevels();
// "normal", "hard1", "hard2", "event" (also "0" … "3"); nullopt for anything else.
std::optional<int32_t> modeFromName(const std::string& name);
const char* modeName(int32_t mode);

// The designer's table: one aligned line per level; with `games`, one line per game below it, and
// with `boards` also the final board of every game that was not won.
std::string formatTable(const std::vector<LevelReport>& reports, bool games = false, bool boards = false);
// The proof table (a run with PlayOptions::proof): per level the share of deals proven clearable
// (and of first deals), the deals tried per seed, the solver's time per board (p50 / p99 / max)
// and the boards it could not decide; with `boards` those boards themselves.
std::string formatProof(const std::vector<LevelReport>& reports, bool boards = false);
// With `games`, each level also lists its games.
nlohmann::json toJson(const LevelReport& report, bool games = false);
nlohmann::json toJson(const std::vector<LevelReport>& reports, bool games = false);

// The command line: levelcheck [--seeds N] [--first-seed S] [--mode M] [--level L[,L|-L…]]
// [--bot random|smart] [--move-seconds T] [--frame-step S] [--resources DIR] [--json] [--games]
// [--boards] [--no-times] [--jobs N] [--proof]. Writes to `out` and `err`; returns the exit code
// (0 when every level dealt and loaded, and with --proof every board shown of a level without
// spawners was proven clearable; 1 otherwise; 2 on bad arguments).
int runCommandLine(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace levelcheck
