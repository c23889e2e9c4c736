// The board controller's life on the play screen: setup, the frame step (taps, board clock,
// autosave, spawners, the delayed recover-life offer), the play states, the end of a lost level
// with its offer and two answers, next level, redraws, camera reset, settings flags and the
// developer keys. Also the board's calls into the sound player and the line display.
#include <string>

#include "board/Map.h"
#include "board/PathSystem.h"
#include "board/PlayClockHold.h"
#include "level/AutoGenController.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/TilePiece.h"
#include "level/TilePieceTemplate.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "screens/CameraController.h"
#include "screens/MessagePopup.h"
#include "screens/SoundSystem.h"
#include "screens/ToastManager.h"
#include "screens/Tutorial.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/PlayStats.h"
#include "session/PlayerInfo.h"
#include "session/ResultBar.h"
#include "session/Save.h"
#include "session/StringUtils.h"
#include "session/TimeBar.h"

namespace {
constexpr float kTimeSaveInterval = 3.0f;  // seconds of board time between time autosaves
constexpr float kToastTime = 2.5f;
constexpr float kBackToListDelay = 2.5f;  // a level that cannot be loaded: back to the level list
}  // namespace

void Map::awake() {
    registerTilePieceTemplates();
    DEBUG = GameConfig::DEBUG_KEY;
}

void Map::start() {
    setupBoard();
}

void Map::setupBoard() {
    if (!MAP.empty()) return;
    ins = this;
    nextScore = 10;
    row = GameConfig::map_start_row;
    col = GameConfig::map_start_col;
    prefab_piece = "item";
    if (!pathSystem) pathSystem = gameObject()->getComponent<PathSystem>();
    LPath.clear();
    keyLPath.clear();
    LMap(row, col);
    try {
        if (isTutorial) {
            if (logicLevel) logicLevel->setLevelForTutorial();
            if (Save::getTutorialChangeUI() == 0 && tutorialObj) tutorialObj->setActive(true);
        } else if (logicLevel) {
            if (GameStatic::dealSeed) platform::Random::seed(*GameStatic::dealSeed);
            logicLevel->setLevel(GameStatic::currentLevel);
        }
    } catch (const LevelLoadError& e) {
        levelLoadFailed(e.what());
        return;
    }
    _randomMap();
    if (!isTutorial && !isDemo && !levelNotStarted && GameStatic::mapData)
        _loadOldMap(GameStatic::mapData->dump());
}

void Map::levelLoadFailed(const std::string& what) {
    platform::Log::error(std::string("The level cannot be started: ") + what);
    if (levelNotStarted) return;
    levelNotStarted = true;
    isGameOver = true;  // nothing to play; taps are ignored
    // No clock runs for a level that is not played; the bar shows no time of another level.
    if (TimeBar* bar = timeBar ? timeBar : GameStatic::timeBar) bar->clear();
    startCoroutine(backToLevelList());
}

platform::Routine Map::backToLevelList() {
    // One frame later the screen's message box and toast container are in place.
    co_await platform::nextFrame();
    if (GameStatic::messagePopup)
        GameStatic::messagePopup->showPopup(StringUtils::error());
    else
        ToastManager::showToast(StringUtils::error(), false, kToastTime);
    co_await platform::waitSeconds(kBackToListDelay);
    for (const std::string& scene : {StringUtils::scene_level, StringUtils::scene_main}) {
        if (platform::SceneManager::hasScene(scene)) {
            GameStatic::goToScene(scene);
            co_return;
        }
    }
}

void Map::update() {
    // A level that could not be started has no board to play, time or game to save.
    if (levelNotStarted) return;
    if (DEBUG) debugKeys();
    if (shuffleFlightLeft > 0) shuffleFlightLeft -= platform::Time::deltaTime();
    applyKeptTaps();
    if (platform::Input::pointerDown() && !platform::Input::pointerOverUI() && shuffleFlightLeft <= 0 &&
        !isDemo) {
        if (isGameOver || isShowSetting) return;
        const Vec2 cell = getCellFromTouch(platform::Input::pointerPosition());
        if (checking_pair) {
            keepTapForLater(cell);
            return;
        }
        tapCell(cell);
    }
    // A panel over the board (advertisement, shop) holds the board clock with the level's.
    if (mapState != MapState::pause && !PlayClockHold::held()) {
        if (!isTutorial && !isDemo) {
            currentTime += platform::Time::deltaTime();
            if (!isGameOver && mapState != MapState::result)
                PlayStats::addPlayTime(platform::Time::deltaTime());
            if (currentTime > countSaveGameTime * kTimeSaveInterval) {
                GameStatic::saveGameTime();
                countSaveGameTime += 1;
            }
            if (!saveGameFirstTime) {
                GameStatic::saveGame();
                saveGameFirstTime = true;
            }
        }
        if (mapState == MapState::playing && !isGameOver) updateLogicAutoGen();
    }
    // After an ice dead end the offer follows the camera's look at the ice; after a time-over it
    // follows the banner (gameOver schedules it).
    if (isGameOver && !deadTypeTimeOver && mapState != MapState::result && mapState != MapState::dialog_recover &&
        currentTime - lastTime > time_zoom_to_frozen) {
        resetCamera();
        showRecoverLifePopup();
    }
}

void Map::debugKeys() {
    using platform::Input;
    if (Input::keyDown("r")) _resetMap();
    if (Input::keyDown("f")) {
        Hint();
        platform::Log::debug("hint pair: " + (HINT_POS1 ? HINT_POS1->Print() : std::string("none")) + " and " +
                             (HINT_POS2 ? HINT_POS2->Print() : std::string("none")));
    }
    if (Input::keyDown("e")) Save::saveMapData("");
    if (Input::keyDown("n")) nextLevel();
    if (Input::keyDown("z")) {
        if (resultBar) resultBar->hideResult();
        if (failBar) failBar->hideResult();
    }
    if (Input::keyDown("a")) autoSelect();
    if (Input::keyDown("g")) resetCamera();
    if (Input::keyDown("x") && resultBar) resultBar->showResult(2, 1000, 3, false);
    if (Input::keyDown("o")) GameStatic::saveGame();
}

void Map::changeState(MapState state) {
    if (state == mapState) return;
    mapState = state;
    switch (state) {
        case MapState::eating:
            checking_pair = true;
            break;
        case MapState::playing:
            checking_pair = false;
            for (AutoGenController* gen : listAutoGens)
                if (gen) gen->playClockCountDown();
            break;
        case MapState::result:
        case MapState::pause:
            checking_pair = true;
            for (AutoGenController* gen : listAutoGens)
                if (gen) gen->pauseClockCountDown();
            break;
        default:
            checking_pair = false;
            break;
    }
}

void Map::gameOver(bool timeOver) {
    isGameOver = true;
    if (isDemo) return;  // the demo ends quietly; its player deals the next board
    deadTypeTimeOver = timeOver;
    // Time's up: the banner has its moment before the offer covers the board.
    startCoroutine(showRecoverLifePopupDelay(timeOver ? TimeBar::kTimesUpSeconds : 0));
    logLevelLost();
}

void Map::showRecoverLifePopup() {
    if (mapState == MapState::dialog_recover) return;
    if (GameStatic::recoverLifePopup) GameStatic::recoverLifePopup->showPopup();
    mapState = MapState::dialog_recover;
}

platform::Routine Map::showRecoverLifePopupDelay(float seconds) {
    if (seconds > 0)
        co_await platform::waitSeconds(seconds);
    else
        co_await platform::nextFixedTick();
    showRecoverLifePopup();
}

void Map::letMeDieOnClick() {
    if (GameStatic::recoverLifePopup) GameStatic::recoverLifePopup->hidePopup();
    if (failBar)
        failBar->showFail(deadTypeTimeOver ? StringUtils::time_over()
                          : deadTypeNoPair ? StringUtils::no_pair_left()
                                           : StringUtils::can_not_eat_ice(),
                          logicLevel ? logicLevel->score : GameStatic::currentScore);
    changeState(MapState::result);
    if (!GameStatic::isDaily())
        PlayStats::recordGame(GameStatic::currentMode, GameStatic::currentLevel, false, 0);
    GameStatic::endGame();
    if (GameStatic::isDaily() && failBar) failBar->showDailyFail(GameStatic::finishDaily(false, 0));
    deadTypeTimeOver = false;
    reportGameOverEvent();
}

void Map::recoverLifeOnClick() {
    if (!GameStatic::checkEnoughCoinToRecover()) {
        ToastManager::showToast(StringUtils::message_not_enough_ruby(), false, kToastTime);
        if (GameStatic::openCoinShop)
            GameStatic::openCoinShop();
        else if (GameStatic::openStorePanel)
            GameStatic::openStorePanel();
        else if (GameStatic::store)
            GameStatic::store->setActive(true);
        return;
    }
    if (GameStatic::recoverLifePopup) GameStatic::recoverLifePopup->hidePopup();
    // A recovery restarts the level with its full time, also in a resumed game.
    GameStatic::mapData.reset();
    Replay();
    // A level that can no longer be started is not paid for.
    if (levelNotStarted) return;
    GameStatic::payForReplay(GameStatic::coin_need_to_recover);
}

void Map::nextLevel() {
    if (GameStatic::maxLevel < GameStatic::currentLevel) return;
    if (logicLevel) {
        try {
            logicLevel->setLevel(logicLevel->level + 1);
        } catch (const LevelLoadError& e) {
            levelLoadFailed(e.what());
            return;
        }
    }
    _replay();
    playBackgroundMusic();
}

void Map::reloadUI() {
    for (int32_t r = row - 2; r >= 1; --r)
        for (int32_t c = 1; c <= col - 2; ++c)
            if (TilePiece* p = getPieceClass(r, c)) {
                p->reloadUI();
                p->setOrder();
            }
}

void Map::changeUI() {
    const int32_t sets = Save::isShowClassicUI() ? 3 : 2;
    Save::usePack((Save::getUsedPack() + 1) % sets);
    reloadUI();
    Save::saveTutorialChangeUI(1);
    if (tutorialObj) tutorialObj->setActive(false);
}

void Map::resetCamera() {
    if (cameraController) cameraController->resetCamera();
    if (finger) finger->transform.setPosition(platform::Vector3(9999, 9999, 0));
}

void Map::showSetting() {
    isShowSetting = !isShowSetting;
}

void Map::hideSetting() {
    isShowSetting = false;
}

void Map::test() {
    Hint();
    POS1 = HINT_POS1;
    POS2 = HINT_POS2;
    if (POS1 && POS2) eat(*POS1, *POS2, false);
}

// ============================================================================ sound and line

void Map::playSelectSound() {
    if (SoundSystem::ins) SoundSystem::ins->playSelect();
}
void Map::playDeSelectSound() {
    if (SoundSystem::ins) SoundSystem::ins->playDeSelect();
}
void Map::playCantMoveSound() {
    if (SoundSystem::ins) SoundSystem::ins->play_sound_cant_move();
}
void Map::playEatSound() {
    if (SoundSystem::ins) SoundSystem::ins->playEat();
}
void Map::playShuffleSound() {
    if (SoundSystem::ins) SoundSystem::ins->play_sound_shuffle();
}
void Map::playBackgroundMusic() {
    if (SoundSystem::ins) SoundSystem::ins->play_music_back();
}
void Map::drawLine() {
    if (pathSystem) pathSystem->draw(LPath, false);
}
