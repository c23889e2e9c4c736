// Dealing a level onto the board, shuffling, replaying and the clear test.
#include <utility>
#include <vector>

#include "board/Map.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"

namespace {
constexpr int32_t kMaxShuffleAttempts = 500;
}  // namespace

void Map::_randomMap() {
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

    // The level's stones and fixed tiles, as far as they name distinct playable cells. A cell
    // outside the playable area, or one already taken by an earlier entry, is skipped so that
    // the ring stays empty and every grid access stays on the board.
    std::vector<char> taken(MAP.size(), 0);
    auto accept = [&](int32_t r, int32_t c, const char* what) {
        if (!isPlayable(r, c)) {
            platform::Log::debug(std::string("Random MAP: ") + what + " " + Vec2(r, c).Print() +
                                 " is outside the board");
            return false;
        }
        char& t = taken[static_cast<size_t>(r) * static_cast<size_t>(col) + static_cast<size_t>(c)];
        if (t || MAP[r][c] != -1) {
            platform::Log::debug(std::string("Random MAP: ") + what + " " + Vec2(r, c).Print() +
                                 " is already taken");
            return false;
        }
        t = 1;
        return true;
    };
    std::vector<Vec2> stonesFixed, stonesMoving;
    std::vector<LevelData::PieceFixed> fixedTiles;
    for (const Vec2& v : level->list_block_stone_fixed)
        if (accept(v.R, v.C, "stone")) stonesFixed.push_back(v);
    for (const Vec2& v : level->list_block_stone_moving)
        if (accept(v.R, v.C, "crate")) stonesMoving.push_back(v);
    for (const LevelData::PieceFixed& p : level->list_block_piece_fixed) {
        if (p.id < 0 || p.id >= GameConfig::total_tile_kind) {
            platform::Log::debug("Random MAP: fixed tile kind " + std::to_string(p.id) +
                                 " is not a tile kind");
            continue;
        }
        if (accept(p.row, p.col, "fixed tile")) fixedTiles.push_back(p);
    }

    const int32_t K = GameConfig::total_tile_kind;
    const int32_t P = (row - 2) * (col - 2);
    const int32_t S = static_cast<int32_t>(stonesFixed.size() + stonesMoving.size());
    const int32_t F = static_cast<int32_t>(fixedTiles.size());
    const int32_t freeCells = P - S - F - 2 * K;
    const int32_t half = freeCells / 2;

    std::vector<int32_t> deck;
    deck.reserve(static_cast<size_t>(P > 0 ? P : 0));
    int32_t firstPairOnly = 0;
    if (freeCells > 1) {
        for (int32_t k = 0; k < half && k < K; ++k)
            for (int i = 0; i < 4; ++i) deck.push_back(k);
        firstPairOnly = half < K ? half : K;
    }
    for (int32_t k = firstPairOnly; k < K; ++k) {
        deck.push_back(k);
        deck.push_back(k);
    }
    if ((P - static_cast<int32_t>(deck.size()) - S - F) % 2 != 0) {
        platform::Log::warning("Amount of pieces must be even");
        // A board that cannot be dealt in pairs cannot be played: the level is not started.
        levelLoadFailed("the free cells of level " + std::to_string(logicLevel ? logicLevel->level : 0) +
                        " cannot be dealt in pairs");
        return;
    }

    for (const Vec2& v : stonesFixed) {
        AddSpecialItem(Const::STONE_FIXED_ID, v.R, v.C);
        MAP[v.R][v.C] = Const::STONE_FIXED_ID;
    }
    for (const Vec2& v : stonesMoving) {
        AddSpecialItem(Const::STONE_MOVING_ID, v.R, v.C);
        MAP[v.R][v.C] = Const::STONE_MOVING_ID;
    }
    for (const LevelData::PieceFixed& p : fixedTiles) AddPiece(p.id, p.row, p.col, 0);

    int32_t n = static_cast<int32_t>(deck.size());
    for (int32_t r = row - 2; r >= 1; --r) {
        for (int32_t c = 1; c <= col - 2; ++c) {
            if (MAP[r][c] == -1 && n > 0) {
                const int32_t i = platform::Random::range(0, n);
                AddPiece(deck[static_cast<size_t>(i)], r, c, 0);
                deck.erase(deck.begin() + i);
                --n;
            }
            if (TilePiece* p = getPieceClass(r, c)) p->setOrder();
        }
    }

    // Ice: only playable cells, each once; the shared list is kept to exactly those cells.
    std::vector<Vec2>& ice = *list_block_frozen;
    std::vector<Vec2> kept;
    kept.reserve(ice.size());
    for (const Vec2& v : ice) {
        bool dup = false;
        for (const Vec2& k : kept) dup = dup || k.sameCell(v);
        if (!isPlayable(v) || dup) {
            platform::Log::debug("Random MAP: ice " + v.Print() + " is outside the board or repeated");
            continue;
        }
        kept.push_back(v);
    }
    ice = std::move(kept);
    for (const Vec2& v : ice) AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", v.R, v.C);

    for (const AutoGenData& g : level->list_auto_gen) genAutoGen(g);
    updateListFrozen();

    if (getNumberPieceCanEat() == 0)
        _resetMap();
    else
        changeState(MapState::playing);
}

bool Map::_resetMap() {
    if (MAP.empty()) return false;
    // The pieces change cells: a selection would name other tiles afterwards.
    DeSelect();
    const auto before = piecePositions();
    for (;;) {
        if (checkGameOverByAllFrozen()) {
            isGameOver = true;
            isReseting = false;
            startCoroutine(showRecoverLifePopupDelay());
            logLevelLost();
            return false;
        }
        ++_numberResetMap;
        if (_numberResetMap > kMaxShuffleAttempts) {
            // No arrangement with a takeable pair was found. The count starts again, so a later
            // board (after a recovery) gets its full number of tries.
            _numberResetMap = 0;
            isReseting = false;
            noPairDeadEnd();
            return false;
        }
        RemoveHint();
        platform::Log::debug(":::::Reset MAP::::");

        struct Piece {
            platform::GameObject* obj;
            int32_t kind;
        };
        std::vector<Piece> crates, tiles;
        std::vector<Vec2> freeCells, icedCells;
        for (int32_t r = 1; r <= row - 2; ++r) {
            for (int32_t c = 1; c <= col - 2; ++c) {
                const int32_t code = MAP[r][c];
                if (code == -1 || code == Const::STONE_FIXED_ID) continue;
                (code == Const::STONE_MOVING_ID ? crates : tiles).push_back({MAP_PIECES[r][c], code});
                (MAP_FROZEN[r][c] == -1 ? freeCells : icedCells).emplace_back(r, c);
            }
        }
        freeCells = getRandomList(freeCells);
        icedCells = getRandomList(icedCells);
        // The tiles are dealt out in random order too: in collection order the same tiles would
        // always fill the cells without ice, so the kinds under ice could never change and an
        // ending whose free tiles hold no pair could never be repaired.
        tiles = getRandomList(tiles);

        size_t nextFree = 0;
        for (const Piece& crate : crates) {
            Vec2 cell;
            if (nextFree < freeCells.size()) {
                cell = freeCells[nextFree++];
            } else {
                // More crates than cells without ice: only possible with ice laid on crates.
                cell = icedCells.back();
                icedCells.pop_back();
            }
            changePiece(crate.obj, crate.kind, cell);
            MAP_PIECES[cell.R][cell.C] = crate.obj;
            MAP[cell.R][cell.C] = crate.kind;
            if (TilePiece* p = crate.obj ? crate.obj->getComponent<TilePiece>() : nullptr) p->setFrozen(false);
        }
        std::vector<Vec2> targets(freeCells.begin() + static_cast<std::ptrdiff_t>(nextFree), freeCells.end());
        targets.insert(targets.end(), icedCells.begin(), icedCells.end());
        for (size_t i = 0; i < tiles.size() && i < targets.size(); ++i) {
            const Vec2& cell = targets[i];
            if (TilePiece* p = tiles[i].obj ? tiles[i].obj->getComponent<TilePiece>() : nullptr)
                p->setFrozen(MAP_FROZEN[cell.R][cell.C] != -1);
            changePiece(tiles[i].obj, tiles[i].kind, cell);
            MAP_PIECES[cell.R][cell.C] = tiles[i].obj;
            MAP[cell.R][cell.C] = tiles[i].kind;
        }

        if (getNumberPieceCanEat() > 0) {
            reloadUI();
            flyShuffledPieces(before);
            _numberResetMap = 0;
            isReseting = false;
            return true;
        }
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
    if (GameStatic::dealSeed) platform::Random::seed(*GameStatic::dealSeed);
    if (logicLevel) {
        try {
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
    list_frozen_put.clear();
    if (list_block_frozen) list_block_frozen->clear();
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
        p->setInfo(type, row, col, POS[row][col], CELL_WIDTH, CELL_HEIGHT, gameObject());
    }
    MAP_PIECES[row][col] = obj;
}

LevelData* Map::currentLevelData() const { return logicLevel ? logicLevel->levelData.get() : nullptr; }

bool Map::clearMap() const {
    return game.board.cleared();
}
