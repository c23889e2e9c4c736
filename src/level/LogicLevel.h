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
// and applies the level's movement rules after each removal.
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
    std::vector<Vec2> list_pos_need_update;  // cells to re-pack at the next rule pass

    LogicLevel();

    // Level start. Throws LevelLoadError when the level cannot be loaded (the board then has no
    // level record and the screen reports the error).
    void setLevel(int32_t level);
    void setLevelForTutorial();
    void changeLevelValue(int32_t level) { this->level = level; }
    void nextLevel() { setLevel(level + 1); }
    void replay() { setLevel(level); }
    int32_t getLevel() const { return level; }

    // Rule pass over list_pos_need_update, then the list is emptied.
    void updateMap();
    void handleLogic(const Vec2& POS, const Vec2& cell1, const Vec2& cell2, int32_t direction,
                     const std::vector<Vec2>& list_block_stone_and_frozen);
    static bool isInBound(const Vec2& POS, const Vec2& cell1, const Vec2& cell2);
    static Vec2 getBoundLeft(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                             const Vec2& cell2);
    static Vec2 getBoundRight(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                              const Vec2& cell2);
    static Vec2 getBoundTop(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                            const Vec2& cell2);
    static Vec2 getBoundBottom(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                               const Vec2& cell2);
    void logicMoveLeft(const Vec2& POS, int32_t col_left, int32_t col_right);
    void logicMoveRight(const Vec2& POS, int32_t col_left, int32_t col_right);
    void logicMoveUp(const Vec2& POS, int32_t row_down, int32_t row_up);
    void logicMoveDown(const Vec2& POS, int32_t row_down, int32_t row_up);
    platform::Routine playSoundDrop(float time);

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
    struct PackedPiece {
        platform::GameObject* obj = nullptr;
        int32_t code = -1;
    };
    // Packs `count` cells from (r0, c0) in steps of (dr, dc), toward the first cell.
    void packSegment(int32_t r0, int32_t c0, int32_t dr, int32_t dc, int32_t count);
    // Shows the level number and the score on the level and score displays.
    void showLevelInfo();
    std::vector<PackedPiece> packed_;  // scratch of packSegment
};
