#pragma once

#include <cstdint>
#include <string>

#include "board/BoardLevel.h"
#include "platform/Routine.h"

class InfoBar;
class ResultBar;
class ScoreBar;
class TimeBar;

// The running level in the session: starts a level (its record, the timer, the score display),
// keeps the score, completes the level, and answers what the board tells and asks the session
// (sounds, toasts, items, saves, statistics, the recover-life offer and its answers).
class LogicLevel : public BoardLevel {
  public:
    InfoBar* infoBar = nullptr;
    ScoreBar* scoreBar = nullptr;
    TimeBar* timeBar = nullptr;
    ResultBar* resultBar = nullptr;
    ResultBar* failBar = nullptr;  // the panel of a lost level

    // Level start. Throws LevelLoadError when the level cannot be loaded (the board then has no
    // level record and the screen reports the error).
    void setLevel(int32_t level) override;
    void setLevelForTutorial() override;

    // Score.
    void setScore(int32_t score) override;
    int32_t getScoreBonus();
    void collectReward();
    // The board is clear: result state, rewards, time bonus (and the victory bonus on the mode's
    // last level), result panel, level log, and the save for the next level or the end of the game.
    void completeLevel() override;

    // What the board tells and asks the session.
    void playSound(BoardSound sound) override;
    void showToast(const std::string& text, float seconds) override;
    bool useHintItem() override;
    bool useRandomItem() override;
    bool hasRandomItem() const override;
    bool useUndoItem() override;
    bool hasUndoItem() const override;
    void pairTaken() override;
    void playTimePassed(float seconds) override;
    void saveGame() override;
    void saveGameTime() override;
    void clearSavedBoard() override;
    void logLevelLost() override;
    void levelCannotStart() override;
    void showRecoverLifeOffer() override;
    void hideRecoverLifeOffer() override;
    void giveUp(const std::string& why) override;
    bool canPayRecovery() override;
    void payRecovery() override;
    void nextPictureSet() override;
    bool pictureSetHintWanted() const override;
    void debugKeys() override;

    // Starts the level timer with the level's time (or the saved remaining time) and its stars.
    void startLevelTimer() override;

  private:
    // Shows the level number and the score on the level and score displays.
    void showLevelInfo();
    // After a level that cannot be played: the player is told, then the level list comes back.
    platform::Routine backToLevelList();
};
