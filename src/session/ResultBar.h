#pragma once

#include <string>

#include "platform/Component.h"

// The result panel of a won level and the fail panel of a lost game.
//
// Minimal version (board mechanics): shows and hides its parent, puts the board into its result
// state and records the result. The session code replaces this file and ResultBar.cpp.
class ResultBar : public platform::Component {
  public:
    bool shown = false;
    int lastStar = 0, lastScore = 0, lastLevel = 0;
    void showResult(int star, int score, int level, bool isVictory);
    void showFail(const std::string& reason, int score);
    void hideResult();
    void hideParent();
};
