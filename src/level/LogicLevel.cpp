// Level start: the level record, its timer and the level and score displays.
#include "level/LogicLevel.h"

#include <algorithm>
#include <optional>

#include "board/Map.h"
#include "level/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "screens/SoundSystem.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/InfoBar.h"
#include "session/ScoreBar.h"
#include "session/TimeBar.h"

// A starting value from the configuration; each setLevel() replaces it with the session's
// maxLevel.
LogicLevel::LogicLevel() : max_level(GameConfig::num_level) {}

// The session's mode, maxLevel and score must be set before this call, as they are read here and
// by the record's constructor.
void LogicLevel::setLevel(int32_t newLevel) {
    max_level = GameStatic::maxLevel;
    score = GameStatic::currentScore;
    pairsTaken = 0;
    list_pos_need_update.clear();
    if (map) map->changeState(Map::MapState::playing);

    // Dropped before loading, so a failed load leaves no record instead of the previous level's.
    levelData.reset();
    // With 50 levels, nextLevel() from 50 loads level 50 again.
    const int32_t clamped = std::min(newLevel, max_level);
    try {
        levelData = std::make_unique<LevelData>(clamped);
    } catch (const LevelLoadError&) {
        // The displays name the level that was asked for, not the one played before it.
        level = clamped;
        GameStatic::currentLevel = clamped;
        showLevelInfo();
        throw;
    }

    startLevelTimer();
    level = clamped;
    GameStatic::currentLevel = clamped;
    showLevelInfo();
}

void LogicLevel::setLevelForTutorial() {
    // The mode goes first because the record's constructor reads it. Level 9001 loads despite a
    // maxLevel of 1, since levels above 1000 skip that bound. No timer is started here.
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::maxLevel = 1;
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    levelData = std::make_unique<LevelData>(kTutorialLevel);
    level = kTutorialLevel;
}

void LogicLevel::startLevelTimer() {
    // The bar attached to this component wins over the session's; with neither, or without a
    // record, nothing starts.
    TimeBar* bar = timeBar ? timeBar : GameStatic::timeBar;
    if (!bar || !levelData) return;
    if (const std::optional<float> saved = GameStatic::savedCurrentTime())
        bar->startBar(levelData->time_dead, *saved);
    else
        bar->startBar(levelData->time_dead);
    // The star times are passed from the third star down to the first.
    bar->setTarget(levelData->time_star3, levelData->time_star2, levelData->time_star1);
}

void LogicLevel::showLevelInfo() {
    if (infoBar) infoBar->SetLevel(level);
    if (scoreBar) scoreBar->setInfo(level, GameStatic::currentScore);
}
