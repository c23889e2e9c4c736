#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardSound.h"
#include "common/GameConfig.h"
#include "level/LevelData.h"
#include "level/Vec2.h"
#include "platform/Component.h"

class Map;

// The running level as the board plays it: the level's record, number and score, and the cells the
// board's next rule pass re-packs. It is also the board's one way up: the board tells the level
// what happened on it (a pair taken, a level lost, a sound to play) and asks it for what the session
// decides (an item to spend, a recovery to pay) through the virtual members below. The session's
// `LogicLevel` overrides them; a bare BoardLevel plays the board alone (every hook does nothing,
// and items are not spent).
class BoardLevel : public platform::Component {
  public:
    int32_t max_level = GameConfig::num_level;  // highest level of the current mode
    int32_t level = 5;       // the level being played
    float time_move = 0.1f;  // seconds of one piece's slide
    int32_t score = 0;       // score of the running game
    int32_t pairsTaken = 0;  // pairs taken since this level started
    Map* map = nullptr;
    std::unique_ptr<LevelData> levelData;
    std::vector<Vec2> list_pos_need_update;  // cells the board's next rule pass re-packs first

    static constexpr int32_t kTutorialLevel = 9001;

    // ---------------------------------------------------------------- the level
    // Level start (the board has set its play state first). Throws LevelLoadError when the level
    // cannot be loaded (the board then has no level record and the screen reports the error).
    virtual void setLevel(int32_t level);
    virtual void setLevelForTutorial();
    void changeLevelValue(int32_t level) { this->level = level; }
    void nextLevel() { setLevel(level + 1); }
    void replay() { setLevel(level); }
    int32_t getLevel() const { return level; }
    // The board is clear: the level is won (the board is in its result state already).
    virtual void completeLevel() {}
    // Score.
    virtual void setScore(int32_t score) { this->score = score; }
    void updateScore(int32_t delta) { setScore(score + delta); }
    // A pair was taken: it counts, and its points go to the score.
    void takePair(int32_t points) {
        ++pairsTaken;
        updateScore(points);
    }
    // The last pair was taken back: it no longer counts, and the score is what it was before it.
    void givePairBack(int32_t scoreBefore) {
        if (pairsTaken > 0) --pairsTaken;
        setScore(scoreBefore);
    }
    int32_t getScore() const { return score; }

    // ---------------------------------------------------------------- what the board tells the session
    virtual void playSound(BoardSound) {}
    virtual void showToast(const std::string& text, float seconds) { (void)text, (void)seconds; }
    // Spends one hint (shuffle) item; false when none is left.
    virtual bool useHintItem() { return true; }
    virtual bool useRandomItem() { return true; }
    virtual bool hasRandomItem() const { return true; }
    // Spends one undo item; false (and the player is told) when none is left.
    virtual bool useUndoItem() { return true; }
    virtual bool hasUndoItem() const { return true; }
    virtual void pairTaken() {}               // a pair left the board during play
    virtual void playTimePassed(float) {}     // seconds of unpaused play went by
    virtual void saveGame() {}                // the whole game, board included
    virtual void saveGameTime() {}            // the remaining time of the saved game
    virtual void clearSavedBoard() {}         // the stored board of the current mode is not one
    // The level's clock starts again (a refused saved board leaves the level its full time).
    virtual void startLevelTimer() {}
    virtual void logLevelLost() {}            // the level log entry of a lost level
    // The level cannot be played (unreadable file, odd deal): the timer shows nothing, and the
    // player is told and sent back to the level list.
    virtual void levelCannotStart() {}
    virtual void showRecoverLifeOffer() {}
    virtual void hideRecoverLifeOffer() {}
    // The player declines the offer: the level is lost, for the reason given in `why`.
    virtual void giveUp(const std::string& why) { (void)why; }
    // The player takes the offer: true when the recovery can be paid (otherwise the player has been
    // told, and the shop opened); payRecovery pays it once the level restarted.
    virtual bool canPayRecovery() { return true; }
    virtual void payRecovery() {}
    // The next tile picture set is chosen (the board then redraws its tiles).
    virtual void nextPictureSet() {}
    // Whether the hint to change the picture set is still to be shown on the tutorial board.
    virtual bool pictureSetHintWanted() const { return false; }
    // The developer keys that reach the session (only with the board's DEBUG).
    virtual void debugKeys() {}
};
