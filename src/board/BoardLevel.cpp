// The running level as the board plays it: a bare level start and end.
#include "board/BoardLevel.h"

#include "board/Map.h"
#include "level/CurrentGame.h"

void BoardLevel::setLevel(int32_t newLevel) {
    pairsTaken = 0;
    list_pos_need_update.clear();
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    levelData = std::make_unique<LevelData>(newLevel);
    level = newLevel;
    CurrentGame::currentLevel = newLevel;
}

void BoardLevel::setLevelForTutorial() {
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    levelData = std::make_unique<LevelData>(kTutorialLevel);
    level = kTutorialLevel;
}

void BoardLevel::completeLevel() {
    if (!map) return;
    map->changeState(Map::MapState::result);
    map->DeSelect();
    map->LPath.clear();
    map->keyLPath.clear();
}
