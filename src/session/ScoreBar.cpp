/*
 * Each setter stores its values and redraws the whole display, so setters may come in either order
 * and before the first frame. maxLevel and the daily state are read from GameStatic only during a
 * redraw, so a change there shows at the next one.
 */
#include "session/ScoreBar.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/GameStatic.h"
#include "common/Texts.h"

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
    const bool daily = GameStatic::isDaily();
    // Set on every refresh, so the level and caption return after a daily game.
    for (platform::UIText* t : {levelTxt, levelLabel})
        if (t) t->gameObject()->setActive(!daily);
    if (dailyTxt) {
        dailyTxt->text = Texts::get("hud.daily");
        dailyTxt->gameObject()->setActive(daily);
    }
}
