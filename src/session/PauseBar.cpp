/*
 * Pausing halts sound, board and timer and shows the current level and score; hiding the panel
 * sets all three going again. Both go through Popup with the same epoch_, and sound, board and
 * timer are each skipped when absent.
 */
#include "session/PauseBar.h"

#include <string>

#include "board/Map.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/DailyChallenge.h"
#include "session/Popup.h"
#include "session/SoundSystem.h"
#include "session/GameStatic.h"
#include "common/Texts.h"
#include "session/TimeBar.h"

using namespace platform;

void PauseBar::onDestroy() {
    // A newer panel that has taken over the pointer stays registered.
    if (GameStatic::pauseBar == this) GameStatic::pauseBar = nullptr;
}

void PauseBar::showResult() {
    Popup::showPanel(*this, epoch_);
    if (SoundSystem::ins) SoundSystem::ins->pause();
    if (Map::ins) Map::ins->changeState(Map::MapState::pause);
    if (GameStatic::timeBar) GameStatic::timeBar->pause();
    // A daily game is named by its date, other games by their level number.
    if (levelText)
        levelText->text =
            GameStatic::dailyDay
                ? Texts::format("daily.level", {DailyChallenge::dateText(*GameStatic::dailyDay)})
                : Texts::format("play.level", {GameStatic::currentLevel});
    if (scoreText) scoreText->text = Texts::format("play.score", {GameStatic::currentScore});
}

void PauseBar::hideResult() {
    Popup::hidePanel(*this, epoch_);
    if (SoundSystem::ins) SoundSystem::ins->play();
    if (GameStatic::timeBar) GameStatic::timeBar->continueRun();
    if (Map::ins) Map::ins->changeState(Map::MapState::playing);
}

void PauseBar::hideParent() {
    Popup::backdrop(gameObject())->setActive(false);
}
