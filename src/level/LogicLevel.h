#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/Vec2.h"
#include "level/LevelData.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
}

class InfoBar;
class Map;
class ResultBar;
class ScoreBar;
class TimeBar;

// The running level: starts a level (its record, the timer, the score display), keeps the score
// and the cells the board's next rule pass re-packs.
class LogicLevel : public platform::Component {
  public:
    int32_t max_level = 0;   // highest level of the current mode
    int32_t level = 5;       // the level being played
    float time_move = 0.1f;  // seconds of one piece's slide
    int32_t score = 0;       // score of the running game
    int32_t pairsTaken = 0;  // pairs taken since this level started
    Map* map = nullptr;
    InfoBar* infoBar = nullptr;
    ScoreBar* scoreBar = nullptr;
    TimeBar* timeBar = nullptr;
    ResultBar* resultBar = nullptr;
    std::unique_ptr<LevelData> levelData;
    std::vector<Vec2> list_pos_need_update;  // cells the board's next rule pass re-packs first

    LogicLevel();

    // Level start. Throws LevelLoadError when the level cannot be loaded (the board then has no
    // level record and the screen reports the error).
    void setLevel(int32_t level);
    void setLevelForTutorial();
    void changeLevelValue(int32_t level) { this->level = level; }
    void nextLevel() { setLevel(level + 1); }
    void replay() { setLevel(level); }
    int32_t getLevel() const { return level; }

    // Score.
    void setScore(int32_t score);
    void updateScore(int32_t delta) { setScore(score + delta); }
    // A pair was taken: it counts, and its points go to the score.
    void takePair(int32_t points) {
        ++pairsTaken;
        updateScore(points);
    }
    int32_t getScore() const { return score; }
    int32_t getScoreBonus();
    void collectReward();
    // The board is clear: result state, rewards, time bonus (and the victory bonus on the mode's
    // last level), result panel, level log, and the save for the next level or the end of the game.
    void completeLevel();

    static constexpr int32_t kTutorialLevel = 9001;

    // Starts the level timer with the level's time (or the saved remaining time) and its stars.
    void startLevelTimer();

  private:
    // Shows the level number and the score on the level and score displays.
    void showLevelInfo();
};
