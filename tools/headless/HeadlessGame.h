#pragma once

// One level played on the board's rules alone, frame by frame, with the game's timing: what the
// board controller, the level's spawners and clocks, and the countdown do each frame, and the
// timed removal sequence (the pair leaves 0.4 s after the taps, the movement rules run one frame
// later, the checks 0.1 s after that), the free reshuffle (one frame and 0.05 s after it is
// asked for) and the game-over tests. No engine, objects, pictures or store: the level checker,
// the fuzz targets and the benchmarks play on it.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rules/Game.h"
#include "rules/Level.h"
#include "rules/Proof.h"
#include "rules/Random.h"

// The game's random stream as the headless game draws from it: the same generator and seed, and
// the draws the game makes for pictures (the shards of breaking ice) dropped in their place, so a
// seed deals, shuffles and aims the spawners as in the game.
class HeadlessRandom : public rules::RandomSource {
  public:
    explicit HeadlessRandom(uint32_t seed) : engine_(seed) {}
    int range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(engine_);
    }
    // Drops `n` draws of the stream (each float the game draws takes one).
    void drop(unsigned long long n) { engine_.discard(n); }

  private:
    std::mt19937 engine_;
};

class HeadlessGame {
  public:
    // The board controller's play state.
    enum class State { none, playing, eating, result };

    // The level's countdown: its length, the time left and the stars still earned.
    struct Countdown {
        bool running = false;
        float total = 0, left = 0;
        float star1 = 0, star2 = 0, star3 = 0;  // elapsed times past which the 1st, 2nd, 3rd star is lost
        int32_t stars = 3;
        float used() const { return total - left; }
    };

    // One spawner with its clock.
    struct Spawner {
        rules::SpawnerSetup setup;
        float time = 0;                                       // counted since its last clock run ended
        bool running = false;                                 // its clock runs
        std::optional<rules::Cell> cell = rules::Cell{0, 0};  // target of the current or last run
        bool locked = false;                                  // the run that ends next freezes nothing
        bool counting = true;                                 // paused with the board
        bool clockOn = false;
        bool clockTicking = true;
        float clockTime = 0;
        std::optional<rules::Cell> clockTarget;
    };

    // Deals `level` from `seed`. Without `countdown` the level has no time limit (the tutorial).
    HeadlessGame(const rules::Level& level, uint32_t seed, const std::optional<Countdown>& countdown);

    // The deal could be made (the free cells could be dealt in pairs).
    bool dealt() const { return dealt_; }
    // Arrangements the deal tried because it had no pair (0 when it had one).
    int32_t dealShuffles() const { return dealShuffles_; }
    // What the deal skipped and why.
    const rules::Deal& deal() const { return deal_; }

    // A board as it was shown, dealt or reshuffled, on a level that proves its boards: the game at
    // that moment, and whether (and how) it was proven clearable.
    struct ShownBoard {
        rules::Game game;
        bool proven = false;
        rules::PairOrder order;  // with proven: the pairs that clear it
    };
    // Every board shown so far, the deal first (none on a level with spawners).
    const std::vector<ShownBoard>& shownBoards() const { return shown_; }

    // Lays a saved board over the deal, as a resumed game starts: the level's fresh spawners and
    // countdown stay; a board left without a pair is reshuffled, or lost when its ice can no
    // longer be broken.
    void resume(const rules::Board& saved);

    // One frame of `dt` seconds (at most 0.1, the longest frame the game runs).
    void step(float dt);
    // Taps both tiles of the counted pair `index`; false when the board refused them.
    bool takePair(size_t index);

    State state() const { return state_; }
    bool won() const { return state_ == State::result; }
    bool lost() const { return gameOver_; }
    bool over() const { return won() || lost(); }
    bool timeOver() const { return timeOver_; }
    bool noPairLeft() const { return noPairLeft_; }
    bool reshuffling() const { return reshuffling_; }
    // Taps are taken: the board plays and no reshuffle is on its way.
    bool ready() const { return (state_ == State::playing || state_ == State::none) && !reshuffling_; }

    // The takeable pairs. The count is redone whenever the board changes outside a removal (a
    // freeze, a reshuffle) and at the end of each removal, so it is current whenever taps are taken.
    const rules::Pairs& pairs() const { return game_.pairs.last(); }
    const rules::Game& game() const { return game_; }
    const std::vector<Spawner>& spawners() const { return spawners_; }
    // The cells under the running clocks that will freeze their tile.
    std::vector<rules::Cell> threatenedCells() const;
    const Countdown& countdown() const { return countdown_; }
    long frames() const { return frame_; }

  private:
    // A timed sequence of the board controller, resumed in the order they were started.
    struct Routine {
        enum class Kind { removal, rulePass, checks, reshuffle } kind;
        float seconds = 0;
        float waited = 0;
        long startFrame = 0;
        rules::Cell a, b;
    };

    void start(Routine::Kind kind, float seconds, rules::Cell a = {}, rules::Cell b = {});
    void changeState(State s);
    void countdownStep(float dt);
    void boardStep(float dt);
    void spawnerStep(Spawner& s, float dt);
    void clockStep(Spawner& s, float dt);
    void resumeRoutines(float dt);
    void run(const Routine& r, float dt);
    void reshuffle();
    void requestReshuffle();

    HeadlessRandom random_;
    std::vector<rules::Cell> stones_;  // the level's stones, as its file lists them
    rules::Deal deal_;
    rules::Game game_;
    std::vector<Spawner> spawners_;
    Countdown countdown_;
    std::vector<Routine> routines_;
    rules::Removal removal_;
    State state_ = State::none;
    bool dealt_ = false;
    bool proves_ = false;  // the level proves its boards clearable (it has no spawners)
    std::vector<ShownBoard> shown_;
    int32_t dealShuffles_ = 0;
    bool gameOver_ = false, timeOver_ = false, noPairLeft_ = false;
    bool reshuffling_ = false;
    float iceCheckClock_ = 0;
    float frameStep_ = 0.1f;  // the step of the frame being run
    int32_t lastShuffleAttempts_ = 0;
    long frame_ = 0;
};
