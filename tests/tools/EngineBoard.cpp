// The board controller on the engine, as the tool tests drive it (see EngineBoard.h).
#include "EngineBoard.h"

#include <memory>

#include "board/Map.h"
#include "board/AutoGenController.h"
#include "session/LogicLevel.h"
#include "board/TilePiece.h"
#include "board/TilePieceTemplate.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "rules/Board.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "session/TimeBar.h"

namespace levelcheck {
namespace {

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

}  // namespace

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

std::string dealProblem(const Map& map, int32_t& tiles) {
    rules::Board board;
    board.codes = map.MAP;
    board.ice = map.MAP_FROZEN;
    return dealProblem(board, tiles);
}

}  // namespace levelcheck
