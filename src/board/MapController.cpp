// The board controller's life on the play screen: setup, the frame step (taps, board clock,
// autosave, the spawners' queued ice, their periodic regroup and ice check), the end of a lost
// level with its offer and two answers, next level, the picture set, camera reset, settings flags
// and the developer keys.
#include <map>
#include <string>

#include "board/AutoGenController.h"
#include "board/BoardLevel.h"
#include "board/CameraController.h"
#include "board/Map.h"
#include "board/PathSystem.h"
#include "board/PlayClockHold.h"
#include "board/TapGuide.h"
#include "board/TilePiece.h"
#include "board/TilePieceTemplate.h"
#include "common/GameConfig.h"
#include "common/StringUtils.h"
#include "level/CurrentGame.h"
#include "level/LevelData.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Time.h"

namespace {
constexpr float kTimeSaveInterval = 3.0f;  // seconds of board time between time autosaves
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
    if (pathSystem) pathSystem->cellCentres = &POS;  // the line runs through this board's cells
    LPath.clear();
    keyLPath.clear();
    LMap(row, col);
    try {
        if (isTutorial) {
            if (logicLevel) {
                changeState(MapState::playing);
                logicLevel->setLevelForTutorial();
            }
            if (logicLevel && logicLevel->pictureSetHintWanted() && tutorialObj) tutorialObj->setActive(true);
        } else if (logicLevel) {
            if (CurrentGame::dealSeed) platform::Random::seed(*CurrentGame::dealSeed);
            changeState(MapState::playing);
            logicLevel->setLevel(CurrentGame::currentLevel);
        }
    } catch (const LevelLoadError& e) {
        levelLoadFailed(e.what());
        return;
    }
    _randomMap();
    if (!isTutorial && !isDemo && !levelNotStarted && CurrentGame::mapData)
        _loadOldMap(CurrentGame::mapData->dump());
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
            if (!isGameOver && mapState != MapState::result && logicLevel)
                logicLevel->playTimePassed(platform::Time::deltaTime());
            if (currentTime > countSaveGameTime * kTimeSaveInterval) {
                if (logicLevel) logicLevel->saveGameTime();
                countSaveGameTime += 1;
            }
            if (!saveGameFirstTime) {
                if (logicLevel) logicLevel->saveGame();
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
    if (Input::keyDown("n")) nextLevel();
    if (Input::keyDown("a")) autoSelect();
    if (Input::keyDown("g")) resetCamera();
    if (logicLevel) logicLevel->debugKeys();
}

void Map::gameOver(bool timeOver) {
    isGameOver = true;
    if (isDemo) return;  // the demo ends quietly; its player deals the next board
    deadTypeTimeOver = timeOver;
    // Time's up: the banner has its moment before the offer covers the board.
    startCoroutine(showRecoverLifePopupDelay(timeOver ? GameConfig::times_up_banner_time : 0));
    logLevelLost();
}

void Map::letMeDieOnClick() {
    const std::string why = deadTypeTimeOver ? StringUtils::time_over()
                            : deadTypeNoPair ? StringUtils::no_pair_left()
                                             : StringUtils::can_not_eat_ice();
    // The running level shows the loss and ends the game; it puts the board in its result state.
    if (logicLevel)
        logicLevel->giveUp(why);
    else
        changeState(MapState::result);
    deadTypeTimeOver = false;
    reportGameOverEvent();
}

void Map::recoverLifeOnClick() {
    // Without the coins the player is told so and the shop opens.
    if (logicLevel && !logicLevel->canPayRecovery()) return;
    if (logicLevel) logicLevel->hideRecoverLifeOffer();
    // A recovery restarts the level with its full time, also in a resumed game.
    CurrentGame::mapData.reset();
    Replay();
    // A level that can no longer be started is not paid for.
    if (levelNotStarted) return;
    if (logicLevel) logicLevel->payRecovery();
}

void Map::nextLevel() {
    if (CurrentGame::maxLevel < CurrentGame::currentLevel) return;
    if (logicLevel) {
        try {
            changeState(MapState::playing);
            logicLevel->setLevel(logicLevel->level + 1);
        } catch (const LevelLoadError& e) {
            levelLoadFailed(e.what());
            return;
        }
    }
    _replay();
    // The level before's pictures (its tile set, its background) go once its pieces are destroyed.
    platform::Resources::releaseUnheldAtFrameEnd();
    playBackgroundMusic();
}

void Map::changeUI() {
    if (logicLevel) logicLevel->nextPictureSet();
    reloadUI();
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

void Map::autoGenFrozen() {
    if (game.pending.empty()) return;
    undo.spawnerTicked();
    for (const rules::Cell& p : game.freeze()) showFreeze(vecOf(p));
    if (getNumberPieceCanEat() == 0 && !isReseting && numberPieceRemain > 3)
        startCoroutine(StartResetMap());
}

void Map::updateLogicAutoGen() {
    autoGenFrozen();
    currentAutoGenTime += platform::Time::deltaTime();
    if (currentAutoGenTime > time_update_list_frozen && !checking_pair) {
        currentAutoGenTime = 0;
        updateListFrozen();
        if (checkGameOver()) {
            isGameOver = true;
            lastTime = currentTime;
            for (AutoGenController* gen : listAutoGens)
                if (gen) gen->disableClockCountDown();
            logLevelLost();
        }
    }
}
