// The post-removal sequence: the level is won when the board is clear; otherwise, one frame
// later, the movement rules run, and 0.1 s after that (when the slides are over) the game is
// saved, the ice dead-end test runs, the takeable pairs are recounted and the board returns to
// play.
#include <map>
#include <string>

#include "board/Map.h"
#include "level/LogicLevel.h"
#include "level/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "session/Const.h"
#include "session/GameStatic.h"

namespace {
constexpr float kChecksDelay = 0.1f;  // seconds after the rule pass, when the slides have ended
}  // namespace

void Map::updateMap(bool isOffline) {
    if (!clearMap()) {
        startCoroutine(updateLogicLevel(isOffline));
        return;
    }
    if (mapState == MapState::result) return;
    if (logicLevel && !isDemo) {
        logicLevel->completeLevel();
    } else {
        changeState(MapState::result);
        DeSelect();
        LPath.clear();
        keyLPath.clear();
    }
}

platform::Routine Map::updateLogicLevel(bool isOffline) {
    co_await platform::waitSeconds(platform::Time::deltaTime());
    if (logicLevel) {
        if (POS1) logicLevel->list_pos_need_update.push_back(*POS1);
        if (POS2) logicLevel->list_pos_need_update.push_back(*POS2);
        logicLevel->updateMap();
    }
    startCoroutine(end_update_map(isOffline));
}

void Map::reportGameOverEvent() {
    platform::Services::analytics().logEvent("gameOver",
                                             {{"score", std::to_string(GameStatic::currentScore)},
                                              {"level", std::to_string(GameStatic::currentLevel)}});
}

void Map::afterRulePass(bool isOffline) {
    if (!isTutorial && !isDemo) GameStatic::saveGame();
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

platform::Routine Map::end_update_map(bool isOffline) {
    co_await platform::waitSeconds(kChecksDelay);
    afterRulePass(isOffline);
}

bool Map::changePiece(platform::GameObject* obj, TilePiece* piece, const Vec2& next_pos, float time_move) {
    if (!piece || !POS.inside(next_pos.R, next_pos.C)) return false;
    if (piece->POS.sameCell(next_pos)) return false;
    piece->updateInfo(next_pos, POS[next_pos.R][next_pos.C], time_move);
    MAP[next_pos.R][next_pos.C] = piece->id;
    MAP_PIECES[next_pos.R][next_pos.C] = obj;
    return true;
}

void Map::changePiece(platform::GameObject* piece, int32_t type, const Vec2& next_pos) {
    if (type == -1 || !POS.inside(next_pos.R, next_pos.C)) return;
    if (TilePiece* p = piece ? piece->getComponent<TilePiece>() : nullptr) {
        // Set up in its cell at once: a flight or slide still running would carry it elsewhere.
        platform::Tweens::kill(piece);
        const platform::Vector3 pos = POS[next_pos.R][next_pos.C];
        if (type == Const::STONE_FIXED_ID || type == Const::STONE_MOVING_ID)
            p->setSpecialInfo(type, next_pos.R, next_pos.C, pos, CELL_WIDTH, CELL_HEIGHT, gameObject());
        else
            p->setInfo(type, next_pos.R, next_pos.C, pos, CELL_WIDTH, CELL_HEIGHT, gameObject());
    }
    MAP[next_pos.R][next_pos.C] = type;
}
