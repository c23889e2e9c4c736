// Taps, the pair check and the timed removal, hints, the developer's auto-select and the taps kept
// while a removal runs.
#include <algorithm>

#include "board/Map.h"
#include "board/TilePiece.h"
#include "board/TapGuide.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "board/BoardLevel.h"

namespace {
constexpr float kRemoveDelay = 0.4f;  // seconds between a match and the pieces leaving the grids

void fireTrigger(platform::GameObject* obj, const char* trigger) {
    if (!obj) return;
    if (auto* anim = obj->getComponent<platform::Animator>()) anim->setTrigger(trigger);
}
}  // namespace

void Map::Select(const Vec2& pos) {
    if (checking_pair) return;
    if (!isPlayable(pos)) return;
    const int32_t code = MAP[pos.R][pos.C];
    if (code == -1 || code == Const::STONE_FIXED_ID || code == Const::STONE_MOVING_ID) return;
    if (MAP_FROZEN[pos.R][pos.C] != -1) return;
    TilePiece* piece = getPieceClass(pos.R, pos.C);
    if (piece && piece->getState() != Const::STATE_NORMAL) return;

    if (POS1 && POS1->sameCell(pos)) {
        DeSelect();
        playDeSelectSound();
        return;
    }
    if (POS1) {
        if (POS2) return;
        POS2 = pos;
        if (piece) piece->Select();
        RemoveHint();
        CheckPair(pos);
        return;
    }
    POS1 = pos;
    if (piece) piece->Select();
    RemoveHint();
    playSelectSound();
}

void Map::CheckPair(const Vec2& pos) {
    POS2 = pos;
    if (!isPlayable(pos) || MAP_FROZEN[pos.R][pos.C] != -1) return;
    if (POS1 && isPlayable(*POS1) && MAP[POS1->R][POS1->C] == MAP[pos.R][pos.C] &&
        checkPaire(POS1, POS2, true)) {
        if (!isTutorial && !isDemo) undo.keep(game, logicLevel ? logicLevel->getScore() : 0);
        addPairScore();
        drawLine();
        eat(*POS1, *POS2, true);
        return;
    }
    playCantMoveSound();
    DeSelect();
    POS1.reset();
    POS2.reset();
    LPath.clear();
    keyLPath.clear();
}

void Map::eat(const Vec2& pos1, const Vec2& pos2, bool isOffline) {
    playEatSound();
    if (!isOffline)
        platform::Log::debug("eat pos: (" + std::to_string(pos1.R) + "," + std::to_string(pos1.C) + ")");
    changeState(MapState::eating);
    fireTrigger(getPiece(pos1.R, pos1.C), "Dissapear");
    fireTrigger(getPiece(pos2.R, pos2.C), "Dissapear");
    if (isOffline)
        startCoroutine(execute_check_pair(pos1, pos2));
    else
        startCoroutine(execute_check_pair_online(pos1, pos2));
}

platform::Routine Map::execute_check_pair(Vec2 pos1, Vec2 pos2) {
    co_await platform::waitSeconds(kRemoveDelay);
    takePair(pos1, pos2);
    updateClockState(pos1);
    updateClockState(pos2);
    updateMap(true);
}

void Map::takePair(const Vec2& pos1, const Vec2& pos2) {
    const rules::Removal removal = game.remove(cellOf(pos1), cellOf(pos2));
    destroyPiece(pos1);
    destroyPiece(pos2);
    if (!isTutorial && !isDemo && logicLevel) logicLevel->pairTaken();
    showBrokenIce(removal.freedIce);
}

platform::Routine Map::execute_check_pair_online(Vec2 pos1, Vec2 pos2) {
    co_await platform::waitSeconds(kRemoveDelay);
    RemovePiece(pos1);
    RemovePiece(pos2);
    updateMap(false);
}

void Map::Hint() {
    // During a removal (and while the board is paused, over or lost) the pair lists still hold
    // the pairs of the last count, the pair being removed among them: no hint is given or spent.
    if (checking_pair || isGameOver) return;
    const int32_t n = static_cast<int32_t>(list_piece_can_eat1.size());
    if (n == 0) return;
    const int32_t i = platform::Random::range(0, n);
    HINT_POS1 = list_piece_can_eat1[static_cast<size_t>(i)];
    HINT_POS2 = list_piece_can_eat2[static_cast<size_t>(i)];
    if (!isTutorial) {
        if (!useHintItem() && !GameConfig::DEBUG_KEY) return;
    }
    if (GameConfig::DEBUG_KEY && !isTutorial) {
        POS1 = HINT_POS1;
        Select(*HINT_POS2);
        return;
    }
    if (TilePiece* p = getPieceClass(HINT_POS1->R, HINT_POS1->C)) p->Hint();
    if (TilePiece* p = getPieceClass(HINT_POS2->R, HINT_POS2->C)) p->Hint();
}

void Map::autoSelect() {
    POS1.reset();
    POS2.reset();
    const int32_t n = static_cast<int32_t>(list_piece_can_eat1.size());
    if (n == 0) return;
    const int32_t i = platform::Random::range(0, n);
    const Vec2 first = list_piece_can_eat1[static_cast<size_t>(i)];
    const Vec2 second = list_piece_can_eat2[static_cast<size_t>(i)];
    Select(first);
    Select(second);
    list_piece_can_eat1.erase(list_piece_can_eat1.begin() + i);
    list_piece_can_eat2.erase(list_piece_can_eat2.begin() + i);
    // A second check of the same pair while it is being removed would score it twice.
    if (!checking_pair) CheckPair(second);
}

void Map::tapCell(const Vec2& cell) {
    if (isTutorial && tutorial && !tutorial->onClick(cell.R, cell.C)) return;
    Select(cell);
}

void Map::keepTapForLater(const Vec2& cell) {
    // Only the removal's own wait keeps taps; a paused or finished board refuses them.
    if (mapState != MapState::eating || !isPlayable(cell) || !isTileCode(MAP[cell.R][cell.C])) return;
    pendingTaps.keep(cell, MAP[cell.R][cell.C], MAP_PIECES[cell.R][cell.C]);
}

void Map::applyKeptTaps() {
    if (pendingTaps.empty() || mapState == MapState::eating) return;
    if (mapState != MapState::playing || isGameOver || isShowSetting) {
        pendingTaps.clear();
        return;
    }
    if (checking_pair || shuffleFlightLeft > 0) return;
    for (const TapQueue::Tap& tap : pendingTaps.takeAll()) {
        if (checking_pair) {
            // The first kept tap began another removal: the next one waits for its end.
            pendingTaps.keep(tap.cell, tap.code, tap.piece);
            continue;
        }
        const bool sameTile = isPlayable(tap.cell) && MAP[tap.cell.R][tap.cell.C] == tap.code &&
                              MAP_PIECES[tap.cell.R][tap.cell.C] == tap.piece;
        if (sameTile) tapCell(tap.cell);
    }
}
