#include "FuzzWorld.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "board/Map.h"
#include "level/AutoGenController.h"
#include "level/ClockCountDown.h"
#include "level/LogicLevel.h"
#include "level/TilePiece.h"
#include "level/TilePieceTemplate.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "session/SavedGame.h"
#include "session/TimeBar.h"

namespace fuzz {

namespace {
// A copy of the error output taken before libFuzzer starts: with -close_fd_mask=2 (which keeps the
// game's error lines out of the fuzzer's log) a failed property is still reported.
FILE* const g_report = [] {
    const int fd = ::dup(2);
    FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    return f ? f : stderr;
}();
}  // namespace

void fail(const std::string& what, const std::string& detail) {
    std::fprintf(g_report, "\n==== fuzz property failed: %s\n", what.c_str());
    if (!detail.empty()) std::fprintf(g_report, "%s\n", detail.c_str());
    std::fflush(g_report);
    std::abort();
}

const std::string& Scratch::dir() {
    // Never destroyed: the exit handler below removes the folder after static destructors ran.
    static const std::string* const path = [] {
        // In memory where the system has it: the store's commits then cost no disk flush.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        // A run that crashed (abort skips the exit handler) left its folder: folders of processes
        // that are gone are removed. The folder name holds the process id.
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            int pid = 0;
            if (name.rfind("twinlink-fuzz-", 0) == 0 &&
                std::sscanf(name.c_str(), "twinlink-fuzz-%d-", &pid) == 1 && pid > 0 && ::kill(pid, 0) != 0 &&
                errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
        std::string pattern = (base / ("twinlink-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) fail("cannot create a scratch folder");
        // Removed at exit; a crashed run leaves it to the next run (above).
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch::dir(), ec);
        });
        return new std::string(pattern);
    }();
    return *path;
}

void Scratch::clear() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void Scratch::write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write " + path);
}

std::string Scratch::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The tile piece without its pictures: the game's TilePiece component (kind, cell, state), left
// out of the frame updates, which only replay the hint animation.
platform::GameObject* makeHeadlessPiece(platform::GameObject* parent) {
    platform::GameObject* piece = platform::GameObject::create(TilePieceTemplateNames::item, parent);
    piece->addComponent<TilePiece>()->setEnabled(false);
    return piece;
}

void clearBoardReferences() {
    Map::ins = nullptr;
    GameStatic::timeBar = nullptr;
    GameStatic::map = nullptr;
    GameStatic::logicLevel = nullptr;
}

bool sameFloat(float written, float live) {
    const float expected = std::isfinite(live) ? live : 0.0f;  // the writer keeps 0 for those
    return written == expected;
}

}  // namespace

void freshWorld(uint32_t seed) {
    platform::Engine::initForTests();
    platform::Storage::useMemoryStore();
    platform::Log::setEcho(false);
    platform::Log::clearRecent();
    platform::Clock::setFixedNow(kNow);
    platform::Random::seed(seed);
    platform::Input::setScreenSize(1280, 720);
    registerTilePieceTemplates();
    platform::Resources::registerTemplate(TilePieceTemplateNames::item, makeHeadlessPiece);
    AutoGenController::registerTemplate();
    clearBoardReferences();
    GameStatic::mapData.reset();
    GameStatic::currentScore = 0;
    GameStatic::countPlayAgain = 0;
}

bool Board::started() const {
    return map && logic && logic->levelData && !map->MAP.empty();
}

Board makeBoard() {
    Board b;
    auto* camObj = platform::GameObject::create("Main Camera");
    camObj->addComponent<platform::Camera>()->orthographicSize = 160;
    auto* timerObj = platform::GameObject::create("TimeBar");
    b.bar = timerObj->addComponent<TimeBar>();
    auto* boardObj = platform::GameObject::create(AutoGenController::kMapObject);
    b.map = boardObj->addComponent<Map>();
    b.logic = boardObj->addComponent<LogicLevel>();
    b.map->logicLevel = b.logic;
    b.map->timeBar = b.bar;
    b.logic->map = b.map;
    b.logic->timeBar = b.bar;
    GameStatic::timeBar = b.bar;
    GameStatic::map = b.map;
    GameStatic::logicLevel = b.logic;
    return b;
}

void setup(Board& b) {
    b.map->setupBoard();
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) platform::Engine::step(0.1f);
}

int playMoves(Board& b, int moves, const std::string& choices) {
    Map& map = *b.map;
    int made = 0;
    for (int i = 0; i < moves; ++i) {
        // The removal sequence and the checks after it take about half a second.
        for (int wait = 0; wait < 30; ++wait) {
            const bool ready =
                (map.mapState == Map::MapState::playing || map.mapState == Map::MapState::none) &&
                !map.isReseting && !map.checking_pair;
            if (ready || map.isGameOver || map.mapState == Map::MapState::result) break;
            stepFrames(1);
        }
        if (map.isGameOver || map.mapState == Map::MapState::result) break;
        if (map.getNumberPieceCanEat() == 0) break;
        const size_t n = map.list_piece_can_eat1.size();
        const unsigned char pick =
            choices.empty() ? 0
                            : static_cast<unsigned char>(choices[static_cast<size_t>(i) % choices.size()]);
        const size_t k = pick % n;
        map.Select(map.list_piece_can_eat1[k]);
        map.Select(map.list_piece_can_eat2[k]);
        ++made;
        stepFrames(6);
    }
    return made;
}

std::string gridText(const Map& map) {
    std::string out;
    for (int32_t r = 0; r < map.row; ++r) {
        for (int32_t c = 0; c < map.col; ++c)
            out += std::to_string(map.MAP[r][c]) + "/" + std::to_string(map.MAP_FROZEN[r][c]) + " ";
        out += '\n';
    }
    return out;
}

std::string saveAndCheckRoundTrip(const Board& b) {
    const Map& map = *b.map;
    GameStatic::saveGame();
    const std::string key = GameStatic::isEventMode() ? Save::key_map_data_event : Save::key_map_data;
    const std::string text = platform::Storage::getString(key, "");
    std::string why;
    const auto root = SavedGame::parse(text, &why);
    if (!root) fail("the saved game does not read back (" + why + ")", text);
    const auto& ids = (*root)[SavedGame::key_map_data];
    const auto& frozen = (*root)[SavedGame::key_map_frozen_data];
    for (int32_t r = 1; r <= map.row - 1; ++r)
        for (int32_t c = 1; c <= map.col - 1; ++c) {
            if (SavedGame::cell(ids, r, c) != map.MAP[r][c])
                fail("saved cell " + std::to_string(r) + "," + std::to_string(c) + " reads back " +
                         std::to_string(SavedGame::cell(ids, r, c)) + ", the board holds " +
                         std::to_string(map.MAP[r][c]),
                     text);
            if (SavedGame::cell(frozen, r, c) != map.MAP_FROZEN[r][c])
                fail("saved ice of " + std::to_string(r) + "," + std::to_string(c) + " reads back " +
                         std::to_string(SavedGame::cell(frozen, r, c)) + ", the board holds " +
                         std::to_string(map.MAP_FROZEN[r][c]),
                     text);
        }
    std::vector<const AutoGenController*> live;
    for (const AutoGenController* gen : map.listAutoGens)
        if (gen) live.push_back(gen);
    const std::vector<SavedGame::Spawner> saved = SavedGame::spawners(*root);
    if (saved.size() != live.size())
        fail("the saved game holds " + std::to_string(saved.size()) + " spawners, the board " +
                 std::to_string(live.size()),
             text);
    for (size_t i = 0; i < saved.size(); ++i) {
        const AutoGenController& g = *live[i];
        const SavedGame::Spawner& s = saved[i];
        const bool same =
            sameFloat(s.current_time, g.currentTime) &&
            sameFloat(s.current_clock_time, g.clockCountDown ? g.clockCountDown->currentTime : 0.0f) &&
            (!g.autoGenData ||
             (s.type == g.autoGenData->type && sameFloat(s.time_wait, g.autoGenData->timeWait) &&
              sameFloat(s.time_run, g.autoGenData->timeRun))) &&
            (!g.pos || (s.row == g.pos->R && s.col == g.pos->C));
        if (!same) fail("saved spawner " + std::to_string(i) + " reads back other values", text);
    }
    const int32_t remaining = GameStatic::timeBar ? GameStatic::timeBar->getTimeRemain() : 0;
    if (SavedGame::readInt(*root, SavedGame::key_current_time) != remaining)
        fail("the saved time reads back " +
                 std::to_string(SavedGame::readInt(*root, SavedGame::key_current_time)) +
                 ", the countdown holds " + std::to_string(remaining),
             text);
    return text;
}

}  // namespace fuzz
