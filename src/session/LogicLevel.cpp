// The running level's start (its record, the timer, the level and score displays) and the
// board's calls into the session (see BoardLevel).
#include "session/LogicLevel.h"

#include <algorithm>
#include <optional>

#include "board/Map.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "common/StringUtils.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "session/GameStatic.h"
#include "session/InfoBar.h"
#include "session/ItemController.h"
#include "session/MessagePopup.h"
#include "session/PlayStats.h"
#include "session/ResultBar.h"
#include "session/Save.h"
#include "session/ScoreBar.h"
#include "session/SoundSystem.h"
#include "session/TimeBar.h"
#include "session/ToastManager.h"

namespace {
constexpr float kToastTime = 2.5f;
constexpr float kBackToListDelay = 2.5f;  // a level that cannot be loaded: back to the level list
}  // namespace

// Resets the per-level state and loads the record of the requested level, capped at the mode's
// last one: with maxLevel 50, a request for 51 loads 50. The score continues from
// GameStatic::currentScore, not from zero, so a resumed game or a following level keeps what was
// earned.
void LogicLevel::setLevel(int32_t newLevel) {
    max_level = GameStatic::maxLevel;
    score = GameStatic::currentScore;
    pairsTaken = 0;
    list_pos_need_update.clear();
    if (map) map->changeState(Map::MapState::playing);

    // Released before the load so that a throwing constructor leaves levelData null;
    // startLevelTimer() and getScoreBonus() test it and then do nothing instead of using the
    // previous level's times.
    levelData.reset();
    const int32_t clamped = std::min(newLevel, max_level);
    try {
        levelData = std::make_unique<LevelData>(clamped);
    } catch (const LevelLoadError&) {
        // The displays name the level that was asked for, not the one played before it.
        level = clamped;
        GameStatic::currentLevel = clamped;
        showLevelInfo();
        // Rethrown because the caller has to react to the failure; on this path the timer has not
        // been started.
        throw;
    }

    // The timer reads levelData, so it starts only once the record exists.
    startLevelTimer();
    level = clamped;
    GameStatic::currentLevel = clamped;
    showLevelInfo();
}

// Makes the tutorial a normal-mode game with a single level. Unlike setLevel() it starts no timer
// and refreshes no display, and an exception from the load passes straight through with levelData
// empty and level unchanged.
void LogicLevel::setLevelForTutorial() {
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::maxLevel = 1;
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    levelData = std::make_unique<LevelData>(kTutorialLevel);
    level = kTutorialLevel;
}

// This level's own bar goes first and the session's bar is the fallback; without a bar or a record
// the call does nothing.
void LogicLevel::startLevelTimer() {
    TimeBar* bar = timeBar ? timeBar : GameStatic::timeBar;
    if (!bar || !levelData) return;
    // The optional tells "nothing saved" from a saved time of 0. Either way time_dead is passed as
    // the level's full time.
    if (const std::optional<float> saved = GameStatic::savedCurrentTime())
        bar->startBar(levelData->time_dead, *saved);
    else
        bar->startBar(levelData->time_dead);
    bar->setTarget(levelData->time_star3, levelData->time_star2, levelData->time_star1);
}

void LogicLevel::showLevelInfo() {
    if (infoBar) infoBar->SetLevel(level);
    if (scoreBar) scoreBar->setInfo(level, GameStatic::currentScore);
}

// ------------------------------------------------------------------------------ the board's calls

void LogicLevel::playSound(BoardSound sound) {
    // Without a sound system the board plays on silently.
    SoundSystem* player = SoundSystem::ins;
    if (!player) return;
    switch (sound) {
        case BoardSound::select:
            player->playSelect();
            break;
        case BoardSound::deselect:
            player->playDeSelect();
            break;
        case BoardSound::cantMove:
            player->play_sound_cant_move();
            break;
        case BoardSound::eat:
            player->playEat();
            break;
        case BoardSound::shuffle:
            player->play_sound_shuffle();
            break;
        case BoardSound::iceBreak:
            player->play_sound_ice_break();
            break;
        case BoardSound::iceAdd:
            player->play_sound_ice_add();
            break;
        case BoardSound::fallDown:
            player->play_sound_fall_down();
            break;
        case BoardSound::backgroundMusic:
            player->play_music_back();
            break;
    }
}

void LogicLevel::showToast(const std::string& text, float seconds) {
    ToastManager::showToast(text, false, seconds);
}

// False means that none was left and that the player has already been told by a toast, so the
// board needs no message of its own.
bool LogicLevel::useHintItem() {
    return ItemController::useHintItem();
}

bool LogicLevel::useRandomItem() {
    return ItemController::useRandomItem();
}

// Although const, this can write to the store: reading a counter that does not exist yet gives it
// its first-run stock. The same holds for hasUndoItem().
bool LogicLevel::hasRandomItem() const {
    return ItemController::getNumRandomItem() > 0;
}

bool LogicLevel::useUndoItem() {
    return ItemController::useUndoItem();
}

bool LogicLevel::hasUndoItem() const {
    return ItemController::getNumUndoItem() > 0;
}

void LogicLevel::pairTaken() {
    PlayStats::addPair();
}

// May be called with fractions of a second; PlayStats gathers them and stores whole seconds.
void LogicLevel::playTimePassed(float seconds) {
    PlayStats::addPlayTime(seconds);
}

void LogicLevel::saveGame() {
    GameStatic::saveGame();
}

void LogicLevel::saveGameTime() {
    GameStatic::saveGameTime();
}

// The event mode keeps its board in its own slot, so clearing one leaves the saved board of the
// other alone.
void LogicLevel::clearSavedBoard() {
    if (GameStatic::isEventMode())
        Save::saveMapDataEvent("");
    else
        Save::saveMapData("");
}

// The same log call as in completeLevel(), with 0 where a completed level passes 1.
void LogicLevel::logLevelLost() {
    GameStatic::logLevel(GameStatic::currentMode, ItemController::getNumHintItem(),
                         ItemController::getNumRandomItem(), GameStatic::currentLevel, 0,
                         GameStatic::currentScore);
}

// Returns at once: the message and the change of scene follow over later frames in the coroutine.
void LogicLevel::levelCannotStart() {
    // No clock runs for a level that is not played; the bar shows no time of another level.
    if (TimeBar* bar = timeBar ? timeBar : GameStatic::timeBar) bar->clear();
    startCoroutine(backToLevelList());
}

platform::Routine LogicLevel::backToLevelList() {
    // One frame later the screen's message box and toast container are in place.
    co_await platform::nextFrame();
    // Looked up after the wait, because the box registers and clears this pointer as it comes and
    // goes.
    if (GameStatic::messagePopup)
        GameStatic::messagePopup->showPopup(StringUtils::error());
    else
        ToastManager::showToast(StringUtils::error(), false, kToastTime);
    co_await platform::waitSeconds(kBackToListDelay);
    // The level list is preferred and the main menu is the fallback. Returning after the first
    // match keeps a second scene change from following the first; with neither scene present the
    // player stays here.
    for (const std::string& scene : {StringUtils::scene_level, StringUtils::scene_main}) {
        if (platform::SceneManager::hasScene(scene)) {
            GameStatic::goToScene(scene);
            co_return;
        }
    }
}

void LogicLevel::showRecoverLifeOffer() {
    if (GameStatic::recoverLifePopup) GameStatic::recoverLifePopup->showPopup();
}

void LogicLevel::hideRecoverLifeOffer() {
    if (GameStatic::recoverLifePopup) GameStatic::recoverLifePopup->hidePopup();
}

// Ends the level as lost: the offer is taken down, the panel shows the reason and score, and the
// board goes to its result state before the game is ended.
void LogicLevel::giveUp(const std::string& why) {
    hideRecoverLifeOffer();
    if (failBar) failBar->showFail(why, score);
    if (map) map->changeState(Map::MapState::result);
    // A daily game stays out of the per-mode statistics; its loss is settled through finishDaily()
    // below.
    if (!GameStatic::isDaily())
        PlayStats::recordGame(GameStatic::currentMode, GameStatic::currentLevel, false, 0);
    GameStatic::endGame();
    if (GameStatic::isDaily() && failBar) failBar->showDailyFail(GameStatic::finishDaily(false, 0));
}

// Only answers and, if coins are short, points to a shop; the coins are taken by payRecovery().
bool LogicLevel::canPayRecovery() {
    if (GameStatic::checkEnoughCoinToRecover()) return true;
    ToastManager::showToast(StringUtils::message_not_enough_ruby(), false, kToastTime);
    // Tried in order, and only the first one present is opened.
    if (GameStatic::openCoinShop)
        GameStatic::openCoinShop();
    else if (GameStatic::openStorePanel)
        GameStatic::openStorePanel();
    else if (GameStatic::store)
        GameStatic::store->setActive(true);
    return false;
}

// Charges the price that MessagePopup::showPopup() stored when it displayed the offer, so the
// player pays the number shown. The offer must therefore have been shown first.
void LogicLevel::payRecovery() {
    GameStatic::payForReplay(GameStatic::coin_need_to_recover);
}

// Steps round the picture sets: 0, 1, 2, 0 with the classic set shown, otherwise 0, 1, 0. A stored
// 2 with the classic set off gives (2 + 1) % 2 = 1, which is valid again. Storing 1 afterwards
// ends the hint that pictureSetHintWanted() asks for.
void LogicLevel::nextPictureSet() {
    const int32_t sets = Save::isShowClassicUI() ? 3 : 2;
    Save::usePack((Save::getUsedPack() + 1) % sets);
    Save::saveTutorialChangeUI(1);
}

bool LogicLevel::pictureSetHintWanted() const {
    return Save::getTutorialChangeUI() == 0;
}

void LogicLevel::debugKeys() {
    using platform::Input;
    if (Input::keyDown("e")) Save::saveMapData("");
    if (Input::keyDown("z")) {
        if (resultBar) resultBar->hideResult();
        if (failBar) failBar->hideResult();
    }
    // Sample values in the order completeLevel() uses: 2 stars, 1000 points, level 3, not the last
    // level.
    if (Input::keyDown("x") && resultBar) resultBar->showResult(2, 1000, 3, false);
    if (Input::keyDown("o")) GameStatic::saveGame();
}
