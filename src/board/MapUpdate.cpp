// The post-removal sequence: the level is won when the board is clear; otherwise, one frame
// later, the model's movement rules run and the pieces slide as its packings say, and 0.1 s after that (when the slides are over) the game is
// saved, the ice dead-end test runs, the takeable pairs are recounted and the board returns to
// play.
#include <map>
#include <string>

#include "board/Map.h"
#include "board/BoardLevel.h"
#include "board/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "common/Const.h"
#include "level/CurrentGame.h"
#include "platform/Tween.h"

namespace {
constexpr float kChecksDelay = 0.1f;  // seconds after the rule pass, when the slides have ended
}  // namespace

void Map::updateMap(bool isOffline) {
    if (!clearMap()) {
        startCoroutine(updateLogicLevel(isOffline));
        return;
    }
    if (mapState == MapState::result) return;
    changeState(MapState::result);
    DeSelect();
    LPath.clear();
    keyLPath.clear();
    if (logicLevel && !isDemo) logicLevel->completeLevel();
}

platform::Routine Map::updateLogicLevel(bool isOffline) {
    co_await platform::waitSeconds(platform::Time::deltaTime());
    rulePass();
    startCoroutine(end_update_map(isOffline));
}

void Map::rulePass() {
    if (!logicLevel) return;
    std::vector<Vec2>& changed = logicLevel->list_pos_need_update;
    if (POS1) changed.push_back(*POS1);
    if (POS2) changed.push_back(*POS2);
    std::vector<rules::Cell> cells;
    cells.reserve(changed.size());
    for (const Vec2& v : changed) cells.push_back(cellOf(v));
    changed.clear();
    showPackings(game.settle(cells), logicLevel->time_move);
}

void Map::showPackings(const std::vector<rules::Packing>& packings, float slideSeconds) {
    for (const rules::Packing& pack : packings) {
        // The pieces are taken off the segment first: a cell may give its piece and take another's.
        std::vector<platform::GameObject*> pieces;
        pieces.reserve(pack.from.size());
        for (const rules::Cell& p : pack.from) pieces.push_back(MAP_PIECES[p.r][p.c]);
        for (size_t i = 0; i < pack.cells.size(); ++i) {
            const rules::Cell& to = pack.cells[i];
            platform::GameObject* obj = i < pieces.size() ? pieces[i] : nullptr;
            MAP_PIECES[to.r][to.c] = obj;
            TilePiece* piece = obj ? obj->getComponent<TilePiece>() : nullptr;
            if (piece && !piece->POS.sameCell(vecOf(to)))
                piece->updateInfo(vecOf(to), POS[to.r][to.c], slideSeconds);
        }
        if (pack.moved) startCoroutine(playFallSound(slideSeconds));
    }
}

void Map::reportGameOverEvent() {
    platform::Services::analytics().logEvent("gameOver",
                                             {{"score", std::to_string(CurrentGame::currentScore)},
                                              {"level", std::to_string(CurrentGame::currentLevel)}});
}

void Map::afterRulePass(bool isOffline) {
    undo.takeOver(game);
    if (!isTutorial && !isDemo && logicLevel) logicLevel->saveGame();
    if (isOffline) {
        DeSelect();
        LPath.clear();
        keyLPath.clear();
    }
    if (checkGameOver()) {
        isGameOver = true;
        deadTypeTimeOver = false;
        lastTime = currentTime;
        reportGameOverEvent();
        logLevelLost();
    }
    const int32_t count = getNumberPieceCanEat();
    platform::Log::debug("numberPieceCanEat : " + std::to_string(count));
    if (!isReseting && count == 0 && numberPieceRemain > 0) startCoroutine(StartResetMap());
    if (mapState == MapState::eating) changeState(MapState::playing);
}

platform::Routine Map::playFallSound(float delay) {
    co_await platform::waitSeconds(delay);
    playSound(BoardSound::fallDown);
}

platform::Routine Map::end_update_map(bool isOffline) {
    co_await platform::waitSeconds(kChecksDelay);
    afterRulePass(isOffline);
}

