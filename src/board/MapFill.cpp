// Dealing a level onto the board and shuffling it, both made by the model and shown by the pieces;
// replaying and the clear test.
#include <utility>
#include <vector>

#include "board/GameRandom.h"
#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "level/LevelData.h"
#include "board/BoardLevel.h"
#include "board/TilePiece.h"
#include "level/RulesLevel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "level/CurrentGame.h"
#include "rules/Deal.h"
#include "rules/Ice.h"
#include "rules/Proof.h"
#include "rules/Shuffle.h"

void Map::_randomMap() {
    undo.forget();  // a new deal: nothing before it can be taken back
    platform::Log::debug("::::Random MAP::::");
    mapState = MapState::none;
    LevelData* level = currentLevelData();
    if (!level || MAP.empty()) {
        platform::Log::debug("Random MAP: no level record or no board to deal");
        return;
    }
    if (!level->list_block_frozen_fixed)
        level->list_block_frozen_fixed = std::make_shared<std::vector<Vec2>>();
    list_block_frozen = level->list_block_frozen_fixed;

    // The model deals; entries off the board or repeated were left out, and are logged.
    const rules::Level rulesLevel = rulesLevelOf(*level, row, col, GameConfig::total_tile_kind);
    // A level without spawners shows only a deal proven clearable, while the budget allows.
    GameRandom random;
    const rules::Deal deal = rules::provenDeal(rulesLevel, random).deal;
    for (const std::string& why : deal.skipped) platform::Log::debug("Random MAP: " + why);
    if (!deal.ok) {
        platform::Log::warning("Amount of pieces must be even");
        // A board that cannot be dealt in pairs cannot be played: the level is not started.
        levelLoadFailed("the free cells of level " + std::to_string(logicLevel ? logicLevel->level : 0) +
                        " cannot be dealt in pairs");
        return;
    }
    game = rules::Game::start(rulesLevel, deal);
    showDeal(deal);
    // The shared ice list keeps exactly the ice the deal laid.
    showIceLists();

    for (const AutoGenData& g : level->list_auto_gen) genAutoGen(g);
    updateListFrozen();

    if (getNumberPieceCanEat() == 0)
        _resetMap();
    else
        changeState(MapState::playing);
}

bool Map::provesBoards() const {
    const LevelData* level = currentLevelData();
    return level && level->list_auto_gen.empty();
}

void Map::showDeal(const rules::Deal& deal) {
    for (const rules::Cell& v : deal.stones) AddSpecialItem(Const::STONE_FIXED_ID, v.r, v.c);
    for (const rules::Cell& v : deal.crates) AddSpecialItem(Const::STONE_MOVING_ID, v.r, v.c);
    for (const rules::FixedTile& t : deal.fixedTiles) AddPiece(t.kind, t.cell.r, t.cell.c, 0);
    for (const rules::Cell& v : deal.dealt) AddPiece(MAP[v.r][v.c], v.r, v.c, 0);
    for (int32_t r = row - 2; r >= 1; --r)
        for (int32_t c = 1; c <= col - 2; ++c)
            if (TilePiece* p = getPieceClass(r, c)) p->setOrder();
    for (const rules::Cell& v : deal.ice) AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", v.r, v.c);
}

bool Map::_resetMap() {
    if (MAP.empty()) return false;
    undo.reshuffled();
    // The pieces change cells: a selection would name other tiles afterwards.
    DeSelect();
    const auto before = piecePositions();
    // The hinted tiles lose their hint before they move; a board lost to ice does not move.
    if (!rules::tooFewFreeTiles(game.board)) RemoveHint();
    // A level without spawners shows only a board proven clearable, while the budget allows.
    GameRandom random;
    const rules::Shuffle shuffled = rules::provenShuffle(game, random, provesBoards()).shuffle;
    for (int32_t i = 0; i < shuffled.attempts; ++i) platform::Log::debug(":::::Reset MAP::::");
    showShuffle(shuffled);
    isReseting = false;
    if (shuffled.outcome == rules::Shuffle::Outcome::iceLost) {
        isGameOver = true;
        startCoroutine(showRecoverLifePopupDelay());
        logLevelLost();
        return false;
    }
    getNumberPieceCanEat();
    if (shuffled.outcome == rules::Shuffle::Outcome::noPair) {
        // No arrangement with a takeable pair was found. The model counts its attempts from 0
        // again, so a later board (after a recovery) gets its full number of tries.
        noPairDeadEnd();
        return false;
    }
    reloadUI();
    flyShuffledPieces(before);
    return true;
}

void Map::showShuffle(const rules::Shuffle& shuffled) {
    // Every piece is taken off its cell first: a cell may give its piece and take another's.
    std::vector<platform::GameObject*> from;
    from.reserve(shuffled.moves.size());
    for (const rules::Move& m : shuffled.moves) from.push_back(MAP_PIECES[m.from.r][m.from.c]);
    for (size_t i = 0; i < shuffled.moves.size(); ++i) {
        const rules::Cell& to = shuffled.moves[i].to;
        platform::GameObject* obj = from[i];
        const int32_t code = MAP[to.r][to.c];
        TilePiece* piece = obj ? obj->getComponent<TilePiece>() : nullptr;
        // A crate never shows ice; a tile shows the ice of its new cell.
        if (piece) piece->setFrozen(code != Const::STONE_MOVING_ID && MAP_FROZEN[to.r][to.c] != -1);
        changePiece(obj, code, Vec2(to.r, to.c));
        MAP_PIECES[to.r][to.c] = obj;
    }
}

void Map::noPairDeadEnd() {
    platform::Log::debug("Reset MAP: no arrangement with a takeable pair; the level ends");
    if (isGameOver) return;
    isGameOver = true;
    deadTypeNoPair = true;
    startCoroutine(showRecoverLifePopupDelay());
    logLevelLost();
}

void Map::RandomMap() {
    _resetMap();
}

platform::Routine Map::StartResetMap() {
    playShuffleSound();
    isReseting = true;
    co_await platform::waitSeconds(platform::Time::deltaTime() + 0.05f);
    _resetMap();
}

void Map::ItemRandomMap() {
    if (mapState == MapState::eating) return;
    // A lost board waits for the recover-life offer; a shuffle cannot save it.
    if (isGameOver) return;
    if (!hasRandomItem()) {
        useRandomItem();  // tells the player none is left
        return;
    }
    playShuffleSound();
    // The item is spent only for a shuffle that ran.
    if (_resetMap()) useRandomItem();
}

void Map::Replay() {
    playBackgroundMusic();
    // A board dealt the same everywhere (the daily challenge) is dealt the same again.
    if (CurrentGame::dealSeed) platform::Random::seed(*CurrentGame::dealSeed);
    if (logicLevel) {
        try {
            changeState(MapState::playing);
            logicLevel->setLevel(logicLevel->level);
        } catch (const LevelLoadError& e) {
            levelLoadFailed(e.what());
            return;
        }
    }
    _replay();
}

void Map::_replay() {
    DeSelect();
    if (!MAP.empty()) {
        for (int32_t r = 1; r <= row - 2; ++r)
            for (int32_t c = 1; c <= col - 2; ++c) RemovePiece(Vec2(r, c));
        for (int32_t r = 1; r <= row - 2; ++r)
            for (int32_t c = 1; c <= col - 2; ++c) removeFrozen(r, c, false);
    }
    game.pending.clear();
    game.iceCells.clear();
    showIceLists();
    destroyAutoGens();
    isGameOver = false;
    deadTypeTimeOver = false;
    deadTypeNoPair = false;
    // The deal may end the level at once (no pair after every shuffle, a board that cannot be
    // dealt); that outcome stands.
    _randomMap();
}

void Map::AddPiece(int32_t type, int32_t row, int32_t col, int32_t online_id) {
    if (type == -1) return;
    if (!isPlayable(row, col)) {
        platform::Log::debug("AddPiece: " + Vec2(row, col).Print() + " is outside the board");
        return;
    }
    MAP[row][col] = type;
    if (platform::GameObject* old = MAP_PIECES[row][col]) platform::GameObject::destroy(old);
    MAP_PIECES[row][col] = nullptr;
    platform::GameObject* obj = nullptr;
    try {
        obj = platform::Resources::instantiate(prefab_piece, gameObject());
    } catch (const platform::ResourceError& e) {
        platform::Log::error(std::string("AddPiece: ") + e.what());
        return;
    }
    if (TilePiece* p = obj ? obj->getComponent<TilePiece>() : nullptr) {
        p->setOnlineId(online_id);
        p->setInfo(type, row, col, POS[row][col], BoardGeometry::CELL_WIDTH, BoardGeometry::CELL_HEIGHT,
                   gameObject());
    }
    MAP_PIECES[row][col] = obj;
}

bool Map::clearMap() const {
    return game.board.cleared();
}
