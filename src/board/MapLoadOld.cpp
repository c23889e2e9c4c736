// Laying a saved board over the fresh deal of its level: the model resumes it (tile kinds, ice,
// blockers) and the pieces follow; spawners with both of their clocks; then the board is
// reshuffled when it has no pair left, or ends as lost.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "board/Map.h"
#include "board/AutoGenController.h"
#include "level/AutoGenData.h"
#include "level/LevelData.h"
#include "board/BoardLevel.h"
#include "board/SavedGame.h"
#include "board/TilePiece.h"
#include "common/Const.h"
#include "level/CurrentGame.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "rules/BoardText.h"

namespace {

bool isStoneCode(int32_t code) {
    return code == Const::STONE_FIXED_ID || code == Const::STONE_MOVING_ID;
}

// Times a spawner can run on: finite, not negative, and a clock run that takes some time.
bool restorable(const SavedGame::Spawner& s) {
    return std::isfinite(s.current_time) && std::isfinite(s.current_clock_time) &&
           std::isfinite(s.time_wait) && std::isfinite(s.time_run) && s.current_time >= 0 &&
           s.current_clock_time >= 0 && s.time_wait >= 0 && s.time_run > 0;
}

// Lays the saved spawners in their order over the level's fresh ones (taken out of the board's
// list): each saved one is resumed; one that cannot be restored keeps the fresh spawner of its
// place, and fresh spawners the saved list does not reach stay as dealt. The fresh ones not kept
// are destroyed.
std::string describeSpawner(size_t index, const SavedGame::Spawner& s) {
    return "spawner " + std::to_string(index + 1) + ": time " + std::to_string(s.current_time) + ", wait " +
           std::to_string(s.time_wait) + ", run " + std::to_string(s.time_run);
}

// The saved spawners that cannot be restored, reported in one line however many there are (a
// damaged save may hold any number of them).
struct RefusedSpawners {
    size_t count = 0;
    size_t replaced = 0;  // of them, places the level's own spawner keeps
    std::string first;

    void report() const {
        if (count == 0) return;
        std::string line = std::to_string(count) + " saved spawner" + (count == 1 ? "" : "s") +
                           " cannot be restored (the first, " + first + ")";
        if (replaced > 0) line += "; the level's own spawner keeps its place for " + std::to_string(replaced);
        if (count > replaced) line += "; " + std::to_string(count - replaced) + " skipped";
        platform::Log::error(line);
    }
};

void restoreSpawners(Map& board, const std::vector<SavedGame::Spawner>& saved,
                     const std::vector<AutoGenController*>& fresh) {
    std::vector<AutoGenController*>& listAutoGens = board.listAutoGens;
    RefusedSpawners refused;
    std::vector<bool> kept(fresh.size(), false);
    auto keepFresh = [&](size_t i) {
        if (i >= fresh.size() || !fresh[i]) return false;
        listAutoGens.push_back(fresh[i]);
        kept[i] = true;
        return true;
    };
    for (size_t i = 0; i < saved.size(); ++i) {
        const SavedGame::Spawner& s = saved[i];
        AutoGenController* gen = nullptr;
        if (restorable(s)) {
            const AutoGenData data(s.type, s.time_wait, s.time_run);
            std::optional<Vec2> cell;
            if (board.isPlayable(s.row, s.col)) cell = Vec2(s.row, s.col);
            // Its own time tells the state: past the wait the clock was running (a run without
            // a cell was locked and unseen), otherwise it was waiting, before its first run too.
            if (s.current_time > s.time_wait)
                gen = board.genAutoGenFix(data, s.current_time, s.current_clock_time, cell);
            else
                gen = board.genAutoGenWaiting(data, s.current_time, cell);
        }
        if (gen) continue;
        if (refused.count == 0) refused.first = describeSpawner(i, s);
        ++refused.count;
        if (keepFresh(i)) ++refused.replaced;
    }
    refused.report();
    // Spawners of the level that the saved list does not mention stay as dealt.
    for (size_t i = saved.size(); i < fresh.size(); ++i) keepFresh(i);
    for (size_t i = 0; i < fresh.size(); ++i)
        if (!kept[i] && fresh[i]) platform::GameObject::destroy(fresh[i]->gameObject());
}

}  // namespace

void Map::refuseSavedBoard(const std::string& why, size_t characters) {
    platform::Log::warning("Saved board is unreadable (" + why + "); the fresh deal is kept and the " +
                           std::to_string(characters) + " characters are cleared.");
    if (logicLevel) logicLevel->clearSavedBoard();
    CurrentGame::mapData.reset();
    // The level starts afresh: with the saved game gone, its clock starts with the level's full time.
    if (logicLevel) logicLevel->startLevelTimer();
}

void Map::showResumedBoard() {
    for (int32_t r = row - 2; r >= 1; --r) {
        for (int32_t c = 1; c <= col - 2; ++c) {
            const int32_t id = MAP[r][c];
            if (id == -1) {
                destroyPiece(Vec2(r, c));
                showIceGone(r, c, false);
                continue;
            }
            platform::GameObject* obj = MAP_PIECES[r][c];
            if (!obj) {
                // The fresh deal left this cell empty: give it a piece to carry the saved kind.
                if (isStoneCode(id))
                    AddSpecialItem(id, r, c);
                else
                    AddPiece(id, r, c, 0);
                obj = MAP_PIECES[r][c];
            }
            TilePiece* piece = obj ? obj->getComponent<TilePiece>() : nullptr;
            if (MAP_FROZEN[r][c] == -1) {
                if (piece) piece->setFrozen(false);
                showIceGone(r, c, false);
            } else {
                if (!getFrozen(r, c)) AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", r, c);
                if (piece) piece->setFrozen(true);
            }
            changePiece(obj, id, Vec2(r, c));
            MAP_PIECES[r][c] = obj;
        }
    }
}

void Map::_loadOldMap(const std::string& data) {
    undo.forget();
    RemoveHint();
    platform::Log::debug("resuming a saved board of " + std::to_string(data.size()) + " characters");
    if (MAP.empty()) return;
    std::string why;
    const auto root = SavedGame::parse(data, &why);
    // A cell the text does not hold is empty; a board whose tiles cannot all pair up could never
    // be cleared, so it is refused like a text that is no board.
    const std::optional<rules::Board> saved = root ? rules::BoardText::read(data, row, col, &why) : std::nullopt;
    if (saved) why = rules::BoardText::unpairedKinds(*saved);
    if (!root || !saved || !why.empty()) {
        refuseSavedBoard(why, data.size());
        return;
    }
    const bool savedSpawners = SavedGame::hasSpawners(*root);

    // The fresh spawners stay until the saved ones are in place: one that cannot be restored
    // keeps the level's own in its place.
    std::vector<AutoGenController*> freshSpawners;
    if (savedSpawners) freshSpawners.swap(listAutoGens);
    std::vector<rules::Cell> stones;
    if (LevelData* level = currentLevelData())
        for (const Vec2& v : level->list_block_stone_fixed) stones.push_back(cellOf(v));
    game.resume(*saved, stones);
    showResumedBoard();
    showIceLists();

    if (savedSpawners) restoreSpawners(*this, SavedGame::spawners(*root), freshSpawners);

    updateListFrozen();
    if (getNumberPieceCanEat() == 0) {
        if (!checkGameOver()) {
            _resetMap();
        } else {
            isGameOver = true;
            logLevelLost();
            startCoroutine(showRecoverLifePopupDelay());
        }
    } else {
        isReseting = false;
        reloadUI();
    }
}
