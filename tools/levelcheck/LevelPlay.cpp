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
#include <random>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "board/Map.h"
#include "level/AutoGenController.h"
#include "level/LevelData.h"
#include "level/LevelLoadError.h"
#include "level/LogicLevel.h"
#include "level/Pokemon.h"
#include "level/PokemonTemplate.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/TimeBar.h"

namespace levelcheck {
namespace {

constexpr float kRemovalSeconds = 0.5f;     // tap to the board's return to play
constexpr float kReadyWaitSeconds = 3.0f;   // longest wait for a pending removal or reshuffle
constexpr float kSpareSeconds = 60.0f;      // past the level's limit, the game is cut off
constexpr const char* kShuffleLine = ":::::Reset MAP::::";
constexpr const char* kOddDeckLine = "Amount of pokemon must be even";

// The tile piece without its pictures: the same Pokemon component (kind, cell, state), but no
// picture renderer, plates or animator, which only draw and cost a frame's walk over them.
platform::GameObject* makeHeadlessPiece(platform::GameObject* parent) {
    platform::GameObject* piece = platform::GameObject::create(PokemonTemplateNames::item, parent);
    piece->addComponent<Pokemon>();
    return piece;
}

// A fresh engine world, store and random stream for one game.
void freshWorld(uint32_t seed) {
    platform::Engine::initForTests();
    platform::Storage::useMemoryStore();
    platform::Log::setEcho(false);
    platform::Log::clearRecent();
    platform::Random::seed(seed);
    platform::Input::setScreenSize(1280, 720);
    registerPokemonTemplates();
    platform::Resources::registerTemplate(PokemonTemplateNames::item, makeHeadlessPiece);
    AutoGenController::registerTemplate();
    Map::ins = nullptr;
    GameStatic::timeBar = nullptr;
    GameStatic::map = nullptr;
    GameStatic::logicLevel = nullptr;
    GameStatic::mapData.reset();
    GameStatic::currentScore = 0;
    GameStatic::countPlayAgain = 0;
}

bool nextTo(const Vec2& a, const Vec2& b) { return std::abs(a.R - b.R) + std::abs(a.C - b.C) <= 1; }

// The pair the bot takes, as an index into the board's pair lists.
size_t choosePair(const Map& map, Bot bot, std::mt19937& rng) {
    const size_t n = map.list_pokemon_can_eat1.size();
    if (bot == Bot::random || n == 1) return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    std::vector<Vec2> threats;
    for (const AutoGenController* gen : map.listAutoGens)
        if (gen && gen->state == AutoGenController::STATE_RUNNING && !gen->isLock && gen->pos)
            threats.push_back(*gen->pos);
    auto iceNextTo = [&](const Vec2& p) {
        const Vec2 around[4] = {Vec2(p.R - 1, p.C), Vec2(p.R + 1, p.C), Vec2(p.R, p.C - 1), Vec2(p.R, p.C + 1)};
        for (const Vec2& q : around)
            if (map.isPlayable(q) && map.MAP_FROZEN[q.R][q.C] != -1) return true;
        return false;
    };
    std::vector<size_t> best;
    int bestScore = -1;
    for (size_t i = 0; i < n; ++i) {
        int score = 0;
        for (const Vec2& p : {map.list_pokemon_can_eat1[i], map.list_pokemon_can_eat2[i]}) {
            for (const Vec2& t : threats)
                if (nextTo(p, t)) score += 4;
            if (iceNextTo(p)) score += 1;
        }
        if (score > bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) best.push_back(i);
    }
    return best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(rng)];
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

// Starts the board and checks the deal; false (with the outcome set) when there is nothing to play.
bool dealt(const LevelId& id, uint32_t seed, GameResult& res, HeadlessBoard& b) {
    res.seed = seed;
    if (!levelLoads(id, res)) return false;
    b = startBoard(id, seed);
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

    const float dt = options.frameStep > 0 ? options.frameStep : 0.1f;
    const long framesPerMove = std::max(1L, std::lround(options.moveSeconds / dt));
    const long removalFrames = std::min(framesPerMove - 1, std::lround(kRemovalSeconds / dt));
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
               !map.isReseting && !map.checking_paire;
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
        if (map.getNumberPokemonCanEat() == 0) {
            // A reshuffle may still be on its way (spawned ice leaves no pair with few tiles left).
            waited = 0;
            while (!over() && waited < readyWaitFrames && (map.getNumberPokemonCanEat() == 0 || !ready()))
                step(), ++waited;
            if (over()) break;
            if (map.getNumberPokemonCanEat() == 0 || !ready()) {
                stuck("no pair to take");
                ended = true;
                break;
            }
        }
        const size_t i = choosePair(map, options.bot, rng);
        const Vec2 first = map.list_pokemon_can_eat1[i];
        const Vec2 second = map.list_pokemon_can_eat2[i];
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

    res.timeUsed = b.bar->totalTime - b.bar->currentTime;
    if (!ended) {
        if (map.mapState == Map::MapState::result) {
            res.outcome = Outcome::won;
            res.stars = b.bar->getNumStar();
        } else if (map.deadTypeTimeOver) {
            res.outcome = Outcome::time;
            res.timeUsed = b.bar->totalTime;
        } else {
            res.outcome = Outcome::ice;
        }
    }
    endBoard();
    return res;
}

}  // namespace levelcheck
