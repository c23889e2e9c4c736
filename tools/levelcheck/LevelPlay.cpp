// One game of one level on the headless game: the level's deal from the seed, then a bot takes
// one takeable pair per move while the frames run with a fixed step, so the removal sequence,
// the movement rules, ice, spawner clocks, the free reshuffles and the countdown all run with the
// game's timing.
//
// Timing of a move: the bot looks at the board for the move's time less the removal sequence
// (0.4 s until the pieces leave, one frame, 0.1 s of checks), then taps both tiles; the board is
// back to play at the end of the move. So every move accounts for `moveSeconds` of level time and
// a level cleared in n moves is cleared after about n × moveSeconds.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "HeadlessLevel.h"
#include "LevelCheck.h"
#include "level/LevelData.h"
#include "level/LevelLoadError.h"
#include "session/LogicLevel.h"
#include "rules/BoardBot.h"
#include "common/Const.h"
#include "rules/Proof.h"
#include "session/GameStatic.h"

namespace levelcheck {
namespace {

constexpr float kLongestFrame = 0.1f;      // the game's longest frame step
constexpr float kRemoveDelay = 0.4f;       // a matched pair leaves the grids after this
constexpr float kChecksDelay = 0.1f;       // the checks run this long after the rule pass
constexpr float kReadyWaitSeconds = 3.0f;  // longest wait for a pending removal or reshuffle
constexpr float kSpareSeconds = 60.0f;     // past the level's limit, the game is cut off
constexpr const char* kOddDeckLine = "Amount of pieces must be even";

// Frames of `dt` until a wait of `seconds` is over: a wait ends once the frame times after it add
// up to it (within a ten-thousandth of a second).
long framesFor(float seconds, float dt) {
    long n = 1;
    for (float t = dt; t + 1e-4f < seconds; t += dt) ++n;
    return n;
}

// The tutorial board (normal 9001) is started as the tutorial screen starts it; it has no
// countdown.
bool isTutorialLevel(const LevelId& id) {
    return id.mode == Const::GAME_MODE_NORMAL && id.level == LogicLevel::kTutorialLevel;
}

// Loads the level through the game's reader; a file that cannot be read is reported with the
// reader's own message.
std::optional<LevelData> loadLevel(const LevelId& id, GameResult& res) {
    GameStatic::currentMode = id.mode;
    GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
    try {
        return LevelData(id.level, id.mode);
    } catch (const LevelLoadError& e) {
        res.outcome = Outcome::loadFailed;
        res.problem = e.what();
        return std::nullopt;
    }
}

// The level's game from the seed, as the play screen (or the tutorial screen) starts it.
HeadlessGame startGame(const LevelId& id, const LevelData& data, uint32_t seed) {
    return HeadlessLevel::start(data, seed, !isTutorialLevel(id));
}

// The proof of the level's deal from the seed's stream (the stream the game deals from): whether
// the deal was proven clearable, the deals it took; then the solver on the deal shown, on its own.
void proveDeal(const LevelData& data, uint32_t seed, GameResult& res) {
    const rules::Level level = HeadlessLevel::rulesOf(data);
    res.proves = rules::provesBoards(level);
    if (!res.proves) return;
    HeadlessRandom random(seed);
    const rules::DealProof proof = rules::provenDeal(level, random);
    if (!proof.deal.ok) return;
    const rules::Game shown = rules::Game::start(level, proof.deal);
    res.dealProven = proof.proven && rules::clears(shown, proof.order);
    res.dealAttempts = proof.attempts;
    res.firstDealProven = res.dealProven && proof.attempts == 1;
    const rules::Solution s = rules::solve(shown);
    res.solverProven = s.clearable();
    res.solveSeconds.push_back(s.seconds);
    if (s.verdict == rules::Solution::Verdict::undecided) res.undecided.push_back(boardText(proof.deal.board));
}

// The boards the game showed and those proven clearable, each proof checked again.
void countShownBoards(const HeadlessGame& game, GameResult& res) {
    res.boardsShown = static_cast<int32_t>(game.shownBoards().size());
    res.boardsProven = 0;
    for (const HeadlessGame::ShownBoard& b : game.shownBoards())
        if (b.proven && rules::clears(b.game, b.order)) ++res.boardsProven;
}

// Deals the level and checks the deal; nullopt (with the outcome set) when there is nothing to play.
// `timeDead` gets the level's time limit; with `prove` the proven deal of the seed is found too.
std::optional<HeadlessGame> dealt(const LevelId& id, uint32_t seed, GameResult& res, float* timeDead = nullptr,
                                  bool prove = false) {
    res.seed = seed;
    const std::optional<LevelData> data = loadLevel(id, res);
    if (!data) return std::nullopt;
    if (timeDead) *timeDead = data->time_dead;
    HeadlessGame game = startGame(id, *data, seed);
    res.problem = game.dealt() ? dealProblem(game.game().board, res.tilesDealt) : kOddDeckLine;
    res.dealValid = res.problem.empty();
    if (!res.dealValid) {
        res.outcome = Outcome::noDeal;
        return std::nullopt;
    }
    if (game.dealShuffles() > 0) res.reshuffles = 1;  // the deal had no pair
    if (prove) proveDeal(*data, seed, res);
    countShownBoards(game, res);
    return game;
}

std::string cellText(const rules::Cell& p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.c) + ")";
}

// Which ice ended the level, as the game's dead-end test finds it.
std::string iceDeadEnd(const rules::Game& g) {
    if (rules::tooFewFreeTiles(g.board)) return "fewer than two tiles free of ice";
    for (const rules::Cell& cell : g.ice.single)
        if (!rules::canBreak(g.board, cell)) return "ice at " + cellText(cell) + " can no longer be broken";
    for (const auto& group : g.ice.groups) {
        bool breakable = false;
        for (const rules::Cell& cell : group) breakable = breakable || rules::canBreak(g.board, cell);
        if (!breakable && !group.empty()) return "ice group at " + cellText(group.front()) + " can no longer be broken";
    }
    return "ice dead end";
}

}  // namespace

std::string dealProblem(const rules::Board& board, int32_t& tiles) {
    tiles = 0;
    if (board.empty()) return "no board";
    std::map<int32_t, int32_t> kinds;
    int32_t empty = 0;
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const int32_t code = board.codes[r][c];
            if (code == rules::kEmpty)
                ++empty;
            else if (rules::isTile(code))
                ++kinds[code], ++tiles;
        }
    if (tiles == 0) return "no tile dealt";
    for (const auto& [kind, n] : kinds)
        if (n % 2 != 0) return "kind " + std::to_string(kind) + " dealt " + std::to_string(n) + " times";
    if (empty > 0) return std::to_string(empty) + " open cells left empty";
    return {};
}

std::string boardText(const rules::Board& board) {
    std::string out;
    for (int32_t r = board.rows() - 2; r >= 1; --r) {
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const int32_t code = board.codes[r][c];
            char ch = '?';
            if (code == rules::kEmpty)
                ch = '.';
            else if (code == rules::kStone)
                ch = '#';
            else if (code == rules::kCrate)
                ch = '+';
            else if (code >= 0 && code < 10)
                ch = static_cast<char>('0' + code);
            else if (code >= 10 && code < 36)
                ch = static_cast<char>('a' + code - 10);
            out += ch;
            out += board.ice[r][c] != rules::kEmpty ? '*' : ' ';
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
    }
    return out;
}

GameResult dealLevel(const LevelId& id, uint32_t seed) {
    GameResult res;
    if (dealt(id, seed, res)) res.outcome = Outcome::won;
    return res;
}

GameResult playLevel(const LevelId& id, uint32_t seed, const PlayOptions& options) {
    GameResult res;
    float timeDead = 0;
    std::optional<HeadlessGame> started = dealt(id, seed, res, &timeDead, options.proof);
    if (!started) return res;
    HeadlessGame& game = *started;

    const float dt =
        options.frameStep > 0 && options.frameStep <= kLongestFrame ? options.frameStep : kLongestFrame;
    const long framesPerMove = std::max(1L, std::lround(options.moveSeconds / dt));
    // The removal: the pieces leave, the rule pass runs one frame later, the checks after that.
    const long removalFrames =
        std::min(framesPerMove - 1, framesFor(kRemoveDelay, dt) + 1 + framesFor(kChecksDelay, dt));
    const long readyWaitFrames = std::lround(kReadyWaitSeconds / dt);
    const long lastFrame = std::lround((timeDead + kSpareSeconds) / dt);
    std::mt19937 rng(seed * 2654435761u + 97u);
    const BoardBot::Strategy strategy = options.bot == Bot::smart ? BoardBot::Strategy::smart : BoardBot::Strategy::random;

    long nextTap = framesPerMove - removalFrames;
    bool wasReshuffling = game.reshuffling();
    auto step = [&] {
        game.step(dt);
        if (game.reshuffling() && !wasReshuffling) ++res.reshuffles;
        wasReshuffling = game.reshuffling();
    };
    auto stuck = [&](const std::string& why) {
        res.outcome = Outcome::stuck;
        res.problem = why;
    };

    bool ended = false;
    while (!ended) {
        while (game.frames() < nextTap && !game.over()) step();
        long waited = 0;
        while (!game.over() && !game.ready() && waited < readyWaitFrames) step(), ++waited;
        if (game.over()) break;
        if (!game.ready()) {
            stuck(game.reshuffling() ? "the free reshuffle gave up" : "the board did not return to play");
            ended = true;
            break;
        }
        if (game.pairs().count() == 0) {
            // A reshuffle may still be on its way (spawned ice leaves no pair with few tiles left).
            waited = 0;
            while (!game.over() && waited < readyWaitFrames && (game.pairs().count() == 0 || !game.ready()))
                step(), ++waited;
            if (game.over()) break;
            if (game.pairs().count() == 0 || !game.ready()) {
                stuck("no pair to take");
                ended = true;
                break;
            }
        }
        const rules::Pairs& pairs = game.pairs();
        const size_t i = BoardBot::choosePair(game.game().board, pairs, game.threatenedCells(), strategy, rng);
        const rules::Cell first = pairs.first[i], second = pairs.second[i];
        if (!game.takePair(i)) {
            stuck("the board refused the pair " + cellText(first) + " " + cellText(second));
            ended = true;
            break;
        }
        ++res.moves;
        nextTap = std::max(nextTap + framesPerMove, game.frames() + 1);
        if (game.frames() > lastFrame) {
            stuck("the level did not end");
            ended = true;
        }
    }

    // The countdown's elapsed time; the tutorial board has none, so there it is the frames run.
    res.timeUsed = isTutorialLevel(id) ? static_cast<float>(game.frames()) * dt : game.countdown().used();
    if (!ended) {
        if (game.won()) {
            res.outcome = Outcome::won;
            res.stars = game.countdown().stars;
        } else if (game.timeOver()) {
            res.outcome = Outcome::time;
            res.timeUsed = game.countdown().total;
        } else {
            res.outcome = Outcome::ice;
            res.problem = iceDeadEnd(game.game());
        }
    }
    countShownBoards(game, res);
    res.tilesLeft = game.game().board.tileCount();
    if (res.outcome != Outcome::won) res.finalBoard = boardText(game.game().board);
    return res;
}

}  // namespace levelcheck
