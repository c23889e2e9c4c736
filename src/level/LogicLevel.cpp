// Level start and score. The rule pass here only empties its list; the movement rules replace it.
#include "level/LogicLevel.h"

#include "board/Map.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"

LogicLevel::LogicLevel() { max_level = GameConfig::num_level; }

void LogicLevel::setLevel(int32_t level) {
    max_level = GameStatic::maxLevel;
    score = GameStatic::currentScore;
    list_pos_need_update.clear();
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    if (level > max_level) level = max_level;
    levelData = std::make_unique<LevelData>(level);
    this->level = level;
    GameStatic::currentLevel = level;
}

void LogicLevel::setLevelForTutorial() {
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::maxLevel = 1;
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    levelData = std::make_unique<LevelData>(9001);
    level = 9001;
}

void LogicLevel::updateMap() { list_pos_need_update.clear(); }
