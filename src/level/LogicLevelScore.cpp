// Minimal version (board mechanics) of the level score operations and the level completion:
// the score field and the session's copy, and a completion that only ends the level on the
// board. The session code replaces this file with the full operations (displays, time bonus,
// rewards, result panel, saves).
#include "board/Map.h"
#include "level/LogicLevel.h"
#include "session/GameStatic.h"

void LogicLevel::setScore(int32_t newScore) {
    score = newScore;
    GameStatic::currentScore = newScore;
}

int32_t LogicLevel::getScoreBonus() { return 0; }

void LogicLevel::collectReward() {}

void LogicLevel::completeLevel() {
    if (!map) return;
    map->changeState(Map::MapState::result);
    map->DeSelect();
    map->LPath.clear();
    map->keyLPath.clear();
}
