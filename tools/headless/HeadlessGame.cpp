/*
 * Plays one level as a frame-driven state machine over the rules. step() advances the countdown,
 * the board, the spawners and then a queue of timed routines. takePair() only queues a removal;
 * that queues the rule pass, which queues the checks, and these hand the board back to playing.
 * Ended clocks leave cells in game_.pending, which boardStep() freezes in a later frame. A board
 * without a pair is reshuffled at once in the constructor and resume(), and through a queued
 * routine during play. Deals, shuffles and spawner targets draw from one random stream, so
 * changing the order of the draws changes the game.
 */
#include "HeadlessGame.h"

#include "rules/Search.h"

namespace {

constexpr float kRemoveDelay = 0.4f;      // the pair leaves the board this long after the taps
constexpr float kChecksDelay = 0.1f;      // the checks run this long after the rule pass
constexpr float kReshuffleDelay = 0.05f;  // a requested reshuffle runs one frame and this long later
constexpr float kIceCheckEvery = 5.0f;    // seconds of play between two ice dead-end tests
constexpr float kWaitEpsilon = 1e-4f;     // a wait is over within this of its time
// The game's ice-break effect throws six shards, each with three random draws.
constexpr unsigned long long kDrawsPerIceBreak = 18;

}  // namespace

HeadlessGame::HeadlessGame(const rules::Level& level, uint32_t seed, const std::optional<Countdown>& countdown)
    : random_(seed) {
    if (countdown) {
        countdown_ = *countdown;
        countdown_.running = true;
        countdown_.left = countdown_.total;
        countdown_.stars = 3;
    }
    stones_ = level.stones;
    proves_ = rules::provesBoards(level);
    rules::DealProof proof = rules::provenDeal(level, random_);
    deal_ = std::move(proof.deal);
    if (!deal_.ok) {
        gameOver_ = true;  // nothing to play
        return;
    }
    dealt_ = true;
    game_ = rules::Game::start(level, deal_);
    if (proves_) shown_.push_back({game_, proof.proven, std::move(proof.order)});
    for (const rules::SpawnerSetup& setup : level.spawners) {
        Spawner s;
        s.setup = setup;
        spawners_.push_back(s);
    }
    // On the reshuffle path the state stays none. ready() accepts that, boardStep() does nothing
    // in it, and the checks after the first pair move it to playing.
    if (game_.countPairs().count() == 0) {
        reshuffle();
        dealShuffles_ = lastShuffleAttempts_;
    } else {
        changeState(State::playing);
    }
}

// Needs a successful deal. The stones come from the level, kept in stones_, and the ice test goes
// first, so a lost board is not reshuffled.
void HeadlessGame::resume(const rules::Board& saved) {
    if (!dealt_) return;
    game_.resume(saved, stones_);
    if (game_.countPairs().count() > 0) return;
    if (game_.deadEnd().lost)
        gameOver_ = true;
    else
        reshuffle();
}

std::vector<rules::Cell> HeadlessGame::threatenedCells() const {
    std::vector<rules::Cell> out;
    for (const Spawner& s : spawners_)
        if (s.running && !s.locked && s.cell) out.push_back(*s.cell);
    return out;
}

// The index belongs to the last count, so the pair is tested again on the current board. The tiles
// stay on it until the removal runs; the eating state refuses further taps meanwhile.
bool HeadlessGame::takePair(size_t index) {
    const rules::Pairs& p = game_.pairs.last();
    if (!ready() || index >= p.first.size()) return false;
    const rules::Cell a = p.first[index], b = p.second[index];
    const rules::Board& board = game_.board;
    if (!board.freeTile(a) || !board.freeTile(b) || board.code(a) != board.code(b) || !rules::connect(board, a, b))
        return false;
    changeState(State::eating);
    start(Routine::Kind::removal, kRemoveDelay, a, b);
    return true;
}

void HeadlessGame::step(float dt) {
    // Raised first, so a routine started during this frame carries its number and resumeRoutines()
    // leaves it waiting.
    ++frame_;
    frameStep_ = dt;
    // In the order the game updates them: the countdown, the board, each spawner and its clock;
    // then the board's timed sequences.
    if (countdown_.running) countdownStep(dt);
    boardStep(dt);
    // A clock started by spawnerStep() gets this frame's time too: with 0.1 s steps it stands at
    // 0.1 after its first frame.
    for (Spawner& s : spawners_) {
        spawnerStep(s, dt);
        clockStep(s, dt);
    }
    resumeRoutines(dt);
}

void HeadlessGame::start(Routine::Kind kind, float seconds, rules::Cell a, rules::Cell b) {
    Routine r;
    r.kind = kind;
    r.seconds = seconds;
    r.startFrame = frame_;
    r.a = a;
    r.b = b;
    routines_.push_back(r);
}

// Playing restarts the spawners and clocks and result stops them. Eating touches neither flag, so
// clocks run on during a removal.
void HeadlessGame::changeState(State s) {
    if (s == state_) return;
    state_ = s;
    const bool play = s == State::playing, hold = s == State::result;
    for (Spawner& g : spawners_) {
        if (play) g.counting = g.clockTicking = true;
        if (hold) g.counting = g.clockTicking = false;
    }
}

void HeadlessGame::countdownStep(float dt) {
    Countdown& c = countdown_;
    c.left -= dt;
    if (c.left <= 0) {
        c.running = false;
        c.stars = 0;
        gameOver_ = true;
        timeOver_ = true;
    }
    const float elapsed = c.total - c.left;
    // Each test needs the count the one before left, so one long step can drop several stars. With
    // limits 30, 50 and 70, an elapsed time of 30 keeps three stars and 71 falls through to 0.
    if (c.star1 < elapsed && c.stars == 3) c.stars = 2;
    if (c.star2 < elapsed && c.stars == 2) c.stars = 1;
    if (c.star3 < elapsed && c.stars == 1) c.stars = 0;
}

void HeadlessGame::boardStep(float dt) {
    if (state_ != State::playing || gameOver_) return;
    // The freezes the clocks queued, then a reshuffle when they left no pair.
    if (!game_.pending.empty()) {
        game_.freeze();
        const rules::Pairs& p = game_.countPairs();
        if (p.count() == 0 && !reshuffling_ && p.tiles > 3) requestReshuffle();
    }
    iceCheckClock_ += dt;
    if (iceCheckClock_ > kIceCheckEvery) {
        iceCheckClock_ = 0;
        game_.regroup();
        if (game_.deadEnd().lost) {
            gameOver_ = true;
            // With counting off, spawnerStep() picks no more targets and so takes no more random
            // draws.
            for (Spawner& s : spawners_) s.counting = s.clockTicking = false;
        }
    }
}

void HeadlessGame::spawnerStep(Spawner& s, float dt) {
    if (!s.counting) return;
    s.time += dt;
    if (s.time > s.setup.wait && !s.running) {
        s.running = true;
        const std::optional<rules::Cell> target = rules::nextFreezeTarget(game_.board, game_.pending, random_);
        // Without a target the clock still runs its full time, then freezes nothing.
        if (!target) s.locked = true;
        s.cell = target;
        s.clockOn = true;
        s.clockTime = 0;
        s.clockTarget = target;
    }
}

void HeadlessGame::clockStep(Spawner& s, float dt) {
    if (!s.clockOn || !s.clockTicking) return;
    s.clockTime += dt;
    if (s.clockTime > s.setup.run) {
        s.clockOn = false;
        if (!s.locked && s.clockTarget && s.setup.type == rules::kSpawnFreezes)
            game_.pending.emplace(*s.clockTarget, *s.clockTarget);
        // The next wait counts from the end of this run: with a wait of 10 s and a run of 5 s,
        // targets are picked about 15 s apart.
        s.time = 0;
        s.locked = false;
        s.running = false;
    }
}

void HeadlessGame::resumeRoutines(float dt) {
    std::vector<Routine> current;
    // run() may call start(), which appends to routines_. Emptying that list first keeps this
    // loop's vector untouched, and the new routines are added behind the kept ones, in the order
    // they were started.
    current.swap(routines_);
    std::vector<Routine> kept;
    for (Routine& r : current) {
        // A wait that began in this frame is never over in this same frame.
        if (r.startFrame != frame_) {
            r.waited += dt;
            // With 0.1 s steps the 0.4 s removal runs in the fourth frame after the taps. The
            // epsilon keeps a float sum just short of the limit from costing another frame.
            if (r.waited + kWaitEpsilon >= r.seconds) {
                run(r, dt);
                continue;
            }
        }
        kept.push_back(r);
    }
    for (Routine& r : routines_) kept.push_back(r);
    routines_ = std::move(kept);
}

void HeadlessGame::run(const Routine& r, float dt) {
    switch (r.kind) {
        case Routine::Kind::removal: {
            removal_ = game_.take(r.a, r.b);
            // Two freed ice cells drop 36 draws. This must happen before the next shuffle or
            // spawner target draws.
            random_.drop(kDrawsPerIceBreak * removal_.freedIce.size());
            for (const rules::Cell& p : {r.a, r.b})
                for (Spawner& s : spawners_)
                    if (s.cell && rules::cancelsClock(*s.cell, p)) s.locked = true;
            if (removal_.cleared) {
                changeState(State::result);
                return;
            }
            start(Routine::Kind::rulePass, dt, r.a, r.b);
            return;
        }
        case Routine::Kind::rulePass:
            game_.settle(removal_, r.a, r.b);
            start(Routine::Kind::checks, kChecksDelay);
            return;
        case Routine::Kind::checks: {
            if (game_.deadEnd().lost) gameOver_ = true;
            const rules::Pairs& p = game_.countPairs();
            // The state returns to playing below even when a reshuffle is queued; reshuffling_
            // alone keeps taps out until it has run.
            if (!reshuffling_ && p.count() == 0 && p.tiles > 0) requestReshuffle();
            if (state_ == State::eating) changeState(State::playing);
            return;
        }
        case Routine::Kind::reshuffle:
            reshuffle();
            return;
    }
}

void HeadlessGame::requestReshuffle() {
    // Set until reshuffle() ends, so a second request is not queued. With 0.1 s frames the wait is
    // 0.15 s, over in the second frame.
    reshuffling_ = true;
    start(Routine::Kind::reshuffle, frameStep_ + kReshuffleDelay);
}

void HeadlessGame::reshuffle() {
    rules::ShuffleProof proof = rules::provenShuffle(game_, random_, proves_);
    const rules::Shuffle& s = proof.shuffle;
    if (proves_ && s.outcome == rules::Shuffle::Outcome::shuffled)
        shown_.push_back({game_, proof.proven, std::move(proof.order)});
    lastShuffleAttempts_ = s.attempts;
    reshuffling_ = false;
    // The shuffle moved the tiles, so the pairs are counted again before taps are taken.
    game_.countPairs();
    if (s.outcome == rules::Shuffle::Outcome::iceLost) {
        gameOver_ = true;
    } else if (s.outcome == rules::Shuffle::Outcome::noPair && !gameOver_) {
        gameOver_ = true;
        // Tells this loss apart from one by ice, which sets gameOver_ alone.
        noPairLeft_ = true;
    }
}
