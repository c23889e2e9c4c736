// The running level as the board plays it: a bare level start. The board sets its own play state
// around it (playing before a start, the result when the board is clear).
#include "board/BoardLevel.h"

#include "level/CurrentGame.h"

void BoardLevel::setLevel(int32_t newLevel) {
    pairsTaken = 0;
    list_pos_need_update.clear();
    levelData.reset();
    levelData = std::make_unique<LevelData>(newLevel);
    level = newLevel;
    CurrentGame::currentLevel = newLevel;
}

void BoardLevel::setLevelForTutorial() {
    levelData.reset();
    levelData = std::make_unique<LevelData>(kTutorialLevel);
    level = kTutorialLevel;
}
