// Minimal version (board mechanics); replaced by the session code.
#include "session/ResultBar.h"

#include "board/Map.h"
#include "platform/GameObject.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "session/TimeBar.h"

namespace {
void showParentOf(platform::GameObject* obj) {
    if (platform::GameObject* p = obj->parent()) p->setActive(true);
    obj->setActive(true);
}
void endLevelDisplay() {
    if (Map::ins) Map::ins->changeState(Map::MapState::result);
    if (GameStatic::timeBar) GameStatic::timeBar->isRun = false;
}
}  // namespace

void ResultBar::showResult(int star, int score, int level, bool /*isVictory*/) {
    showParentOf(gameObject());
    endLevelDisplay();
    Save::saveScore(score, star, level);
    lastStar = star;
    lastScore = score;
    lastLevel = level;
    shown = true;
}

void ResultBar::showFail(const std::string& /*reason*/, int score) {
    showParentOf(gameObject());
    endLevelDisplay();
    lastStar = 0;
    lastScore = score;
    lastLevel = GameStatic::currentLevel;
    shown = true;
}

void ResultBar::hideResult() {
    hideParent();
    shown = false;
}

void ResultBar::hideParent() {
    if (platform::GameObject* p = gameObject()->parent()) p->setActive(false);
}
