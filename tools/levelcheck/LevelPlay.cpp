// One game of one level: the game's own board setup deals the level, then a bot takes one
// takeable pair per move while the engine runs with a fixed frame step, so the removal sequence,
// the movement rules, ice, spawner clocks, the free reshuffles and the countdown all run as they
// do in the game.
//
// Timing of a move: the bot looks at the board for the move's time less the removal sequence
// (0.4 s until the pieces leave, one frame, 0.1 s of checks), then taps both tiles; the board is
// back to play at the end of the move. So every move accounts for `moveSeconds` of level time and
// a level cleared in n moves is cleared after about n × moveSeconds.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "board/BoardBot.h"
#include "board/Map.h"
#include "level/AutoGenController.h"
#include "level/LevelData.h"
#include "level/LevelLoadError.h"
#include "level/LogicLevel.h"
#include "level/TilePiece.h"
#include "level/TilePieceTemplate.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "session/TimeBar.h"

namespace levelcheck {
namespace {

constexpr float kLongestFrame = 0.1f;      // the engine's longest frame step
constexpr float kRemoveDelay = 0.4f;       // a matched pair leaves the grids after this
constexpr float kChecksDelay = 0.1f;       // the checks run this long after the rule pass
constexpr float kReadyWaitSeconds = 3.0f;  // longest wait for a pending removal or reshuffle
constexpr float kSpareSeconds = 60.0f;     // past the level's limit, the game is cut off
constexpr const char* kShuffleLine = ":::::Reset MAP::::";
constexpr const char* kOddDeckLine = "Amount of pieces must be even";

// The tile piece without its pictures: the same TilePiece component (kind, cell, state), but no
// picture renderer, plates or animator, which only draw. The component is left out of the frame
// updates too: its start only sets the normal state, which a new piece already has, and its
// per-frame step only replays the hint animation. So the frame walks the board, the spawners
// and the countdown, not 128 pieces.
platform::GameObject* makeHeadlessPiece(platform::GameObject* parent) {
    platform::GameObject* piece = platform::GameObject::create(TilePieceTemplateNames::item, parent);
    piece->addComponent<TilePiece>()->setEnabled(false);
    return piece;
}

// The in-memory store, except that it keeps no saved board: the board text written after every
// removal is never read back here, and without it the timer's save every 3 s has nothing to
// rewrite (it would parse and print the whole board text each time).
class BoardlessStore : public platform::MemoryStore {
  public:
    void setString(const std::string& key, const std::string& value) override {
        const bool board = key == Save::key_map_data || key == Save::key_map_data_event;
        platform::MemoryStore::setString(key, board ? std::string() : value);
    }
};

// Frames of `dt` until a wait of `seconds` is over: the engine resumes a wait once the frame
// times after it add up to it (within a ten-thousandth of a second).
long framesFor(float seconds, float dt) {
    long n = 1;
    for (float t = dt; t + 1e-4f < seconds; t += dt) ++n;
    return n;
}

// A fresh engine world, store and random stream for one game.
void freshWorld(uint32_t seed) {
    platform::Engine::initForTests();
    platform::Storage::setStore(std::make_unique<BoardlessStore>());
    platform::Log::setEcho(false);
    platform::Log::clearRecent();
    platform::Random::seed(seed);
    platform::Input::setScreenSize(1280, 720);
    registerTilePieceTemplates();
    platform::Resources::registerTemplate(TilePieceTemplateNames::item, makeHeadlessPiece);
    AutoGenController::registerTemplate();
    Map::ins = nullptr;
    GameStatic::timeBar = nullptr;
    GameStatic::map = nullptr;
    GameStatic::logicLevel = nullptr;
    GameStatic::mapData.reset();
    GameStatic::currentScore = 0;
    GameStatic::countPlayAgain = 0;
}

// The pair the bot takes, as an index into the board's pair lists.
size_t choosePair(const Map& map, Bot bot, std::mt19937& rng) {
    return BoardBot::choosePair(map, bot == Bot::smart ? BoardBot::Strategy::smart : BoardBot::Strategy::random,
                                rng);
}

}  // namespace

std::string dealProblem(const Map& map, int32_t& tiles) {
    tiles = 0;
    if (platform::Log::contains(kOddDeckLine)) return kOddDeckLine;
    if (map.MAP.empty()) return "no board";
    std::map<int32_t, int32_t> kinds;
    int32_t empty = 0;
    for (int32_t r = 1; r <= map.row - 2; ++r)
        for (int32_t c = 1; c <= map.col - 2; ++c) {
            const int32_t code = map.MAP[r][c];
            if (code == -1)
                ++empty;
            else if (Map::isTileCode(code))
                ++kinds[code], ++tiles;
        }
    if (tiles == 0) return "no tile dealt";
    for (const auto& [kind, n] : kinds)
        if (n % 2 != 0) return "kind " + std::to_string(kind) + " dealt " + std::to_string(n) + " times";
    if (empty > 0) return std::to_string(empty) + " open cells left empty";
    return {};
}

std::string boardText(const Map& map) {
    std::string out;
    for (int32_t r = map.row - 2; r >= 1; --r) {
        for (int32_t c = 1; c <= map.col - 2; ++c) {
            const int32_t code = map.MAP[r][c];
            char ch = '?';
            if (code == -1)
                ch = '.';
            else if (code == Const::STONE_FIXED_ID)
                ch = '#';
            else if (code == Const::STONE_MOVING_ID)
                ch = '+';
            else if (code >= 0 && code < 10)
                ch = static_cast<char>('0' + code);
            else if (code >= 10 && code < 36)
                ch = static_cast<char>('a' + code - 10);
            out += ch;
            out += map.MAP_FROZEN[r][c] != -1 ? '*' : ' ';
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
    }
    return out;
}

HeadlessBoard startBoard(const LevelId& id, uint32_t seed, bool tutorial) {
    freshWorld(seed);
    GameStatic::currentMode = id.mode;
    GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
    GameStatic::currentLevel = id.level;
    HeadlessBoard b;
    auto* camObj = platform::GameObject::create("Main Camera");
    camObj->addComponent<platform::Camera>()->orthographicSize = 160;
    auto* timerObj = platform::GameObject::create("TimeBar");
    b.bar = timerObj->addComponent<TimeBar>();
    auto* boardObj = platform::GameObject::create(AutoGenController::kMapObject);
    b.map = boardObj->addComponent<Map>();
    b.logic = boardObj->addComponent<LogicLevel>();
    b.map->logicLevel = b.logic;
    b.map->timeBar = b.bar;
    b.map->isTutorial = tutorial;
    b.logic->map = b.map;
    b.logic->timeBar = b.bar;
    GameStatic::timeBar = b.bar;
    GameStatic::map = b.map;
    GameStatic::logicLevel = b.logic;
    b.map->setupBoard();
    return b;
}

void stepFrames(long frames, float dt) {
    for (long i = 0; i < frames; ++i) platform::Engine::step(dt);
}

void endBoard() {
    platform::Engine::initForTests();
    Map::ins = nullptr;
    GameStatic::timeBar = nullptr;
    GameStatic::map = nullptr;
    GameStatic::logicLevel = nullptr;
}

namespace {

// Loads the level once through the game's reader, so that a file that cannot be read is
// reported with the reader's own message before any board is built.
bool levelLoads(const LevelId& id, GameResult& res) {
    GameStatic::currentMode = id.mode;
    GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
    try {
        LevelData probe(id.level, id.mode);
        return true;
    } catch (const LevelLoadError& e) {
        res.outcome = Outcome::loadFailed;
        res.problem = e.what();
        return false;
    }
}

// The tutorial board is started as the tutorial screen starts it (the level start would cut its
// number down to the mode's last level); it has no countdown.
bool isTutorialLevel(const LevelId& id) {
    return id.mode == Const::GAME_MODE_NORMAL && id.level == LogicLevel::kTutorialLevel;
}

// Starts the board and checks the deal; false (with the outcome set) when there is nothing to play.
bool dealt(const LevelId& id, uint32_t seed, GameResult& res, HeadlessBoard& b) {
    res.seed = seed;
    if (!levelLoads(id, res)) return false;
    b = startBoard(id, seed, isTutorialLevel(id));
    res.problem = dealProblem(*b.map, res.tilesDealt);
    res.dealValid = res.problem.empty() && b.logic->levelData != nullptr;
    if (!res.dealValid) {
        res.outcome = Outcome::noDeal;
        if (res.problem.empty()) res.problem = "the level did not start";
        endBoard();
        return false;
    }
    if (platform::Log::contains(kShuffleLine)) res.reshuffles = 1;  // the deal had no pair
    return true;
}

// Which ice ended the level, as the game's dead-end test finds it.
std::string iceDeadEnd(const Map& map) {
    if (map.checkGameOverByAllFrozen()) return "fewer than two tiles free of ice";
    for (const Vec2& cell : map.list_block_frozen_normal)
        if (!map.canDestroyFrozen(cell)) return "ice at " + cell.Print() + " can no longer be broken";
    for (const auto& group : map.list_block_frozen_special) {
        bool breakable = false;
        for (const auto& [key, cell] : group) breakable = breakable || map.canDestroyFrozen(cell);
        if (!breakable && !group.empty())
            return "ice group at " + group.begin()->second.Print() + " can no longer be broken";
    }
    return "ice dead end";
}

}  // namespace

GameResult dealLevel(const LevelId& id, uint32_t seed) {
    GameResult res;
    HeadlessBoard b;
    if (!dealt(id, seed, res, b)) return res;
    res.outcome = Outcome::won;
    endBoard();
    return res;
}

GameResult playLevel(const LevelId& id, uint32_t seed, const PlayOptions& options) {
    GameResult res;
    HeadlessBoard b;
    if (!dealt(id, seed, res, b)) return res;
    Map& map = *b.map;

    // The engine cuts longer frames to 0.1 s, and the countdown runs on the smoothed frame time,
    // so the step is one fixed value of at most 0.1 s.
    const float dt =
        options.frameStep > 0 && options.frameStep <= kLongestFrame ? options.frameStep : kLongestFrame;
    const long framesPerMove = std::max(1L, std::lround(options.moveSeconds / dt));
    // The removal: the pieces leave, the rule pass runs one frame later, the checks after that.
    const long removalFrames =
        std::min(framesPerMove - 1, framesFor(kRemoveDelay, dt) + 1 + framesFor(kChecksDelay, dt));
    const long readyWaitFrames = std::lround(kReadyWaitSeconds / dt);
    const long lastFrame = std::lround((b.logic->levelData->time_dead + kSpareSeconds) / dt);
    std::mt19937 rng(seed * 2654435761u + 97u);

    long frame = 0;
    long nextTap = framesPerMove - removalFrames;
    bool wasReseting = map.isReseting;
    auto step = [&] {
        platform::Engine::step(dt);
        ++frame;
        if (map.isReseting && !wasReseting) ++res.reshuffles;
        wasReseting = map.isReseting;
    };
    auto over = [&] { return map.mapState == Map::MapState::result || map.isGameOver; };
    auto ready = [&] {
        return (map.mapState == Map::MapState::playing || map.mapState == Map::MapState::none) &&
               !map.isReseting && !map.checking_pair;
    };
    auto stuck = [&](const std::string& why) {
        res.outcome = Outcome::stuck;
        res.problem = why;
    };

    bool ended = false;
    while (!ended) {
        while (frame < nextTap && !over()) step();
        long waited = 0;
        while (!over() && !ready() && waited < readyWaitFrames) step(), ++waited;
        if (over()) break;
        if (!ready()) {
            stuck(map.isReseting ? "the free reshuffle gave up" : "the board did not return to play");
            ended = true;
            break;
        }
        if (map.getNumberPieceCanEat() == 0) {
            // A reshuffle may still be on its way (spawned ice leaves no pair with few tiles left).
            waited = 0;
            while (!over() && waited < readyWaitFrames && (map.getNumberPieceCanEat() == 0 || !ready()))
                step(), ++waited;
            if (over()) break;
            if (map.getNumberPieceCanEat() == 0 || !ready()) {
                stuck("no pair to take");
                ended = true;
                break;
            }
        }
        const size_t i = choosePair(map, options.bot, rng);
        const Vec2 first = map.list_piece_can_eat1[i];
        const Vec2 second = map.list_piece_can_eat2[i];
        map.Select(first);
        map.Select(second);
        if (map.mapState != Map::MapState::eating) {
            stuck("the board refused the pair " + first.Print() + " " + second.Print());
            ended = true;
            break;
        }
        ++res.moves;
        nextTap = std::max(nextTap + framesPerMove, frame + 1);
        if (frame > lastFrame) {
            stuck("the level did not end");
            ended = true;
        }
    }

    // The countdown's elapsed time; the tutorial board has none, so there it is the frames run.
    res.timeUsed =
        isTutorialLevel(id) ? static_cast<float>(frame) * dt : b.bar->totalTime - b.bar->currentTime;
    if (!ended) {
        if (map.mapState == Map::MapState::result) {
            res.outcome = Outcome::won;
            res.stars = b.bar->getNumStar();
        } else if (map.deadTypeTimeOver) {
            res.outcome = Outcome::time;
            res.timeUsed = b.bar->totalTime;
        } else {
            res.outcome = Outcome::ice;
            res.problem = iceDeadEnd(map);
        }
    }
    for (int32_t r = 1; r <= map.row - 2; ++r)
        for (int32_t c = 1; c <= map.col - 2; ++c)
            if (Map::isTileCode(map.MAP[r][c])) ++res.tilesLeft;
    if (res.outcome != Outcome::won) res.finalBoard = boardText(map);
    endBoard();
    return res;
}

}  // namespace levelcheck
