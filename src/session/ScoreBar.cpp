#include "session/ScoreBar.h"

#include <string>

#include "platform/UI.h"
#include "session/GameStatic.h"

void ScoreBar::start() {
    // A level start may have filled the display before its first frame; keep what it showed.
    refresh();
}

void ScoreBar::setInfo(int32_t newLevel, int32_t newScore) {
    level = newLevel;
    score = newScore;
    refresh();
}

void ScoreBar::SetScore(int32_t newScore) {
    score = newScore;
    refresh();
}

void ScoreBar::setLevel(int32_t newLevel) {
    level = newLevel;
    refresh();
}

void ScoreBar::refresh() {
    if (scoreTxt) scoreTxt->text = std::to_string(score);
    if (levelTxt) levelTxt->text = std::to_string(level) + "/" + std::to_string(GameStatic::maxLevel);
}
