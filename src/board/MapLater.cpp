// Stand-ins for the board controller's other concerns. Each group below keeps the board
// consistent on its own and is replaced as a whole when that concern gets its own file (the
// movement rules, ice and spawners already live in MapUpdate.cpp, MapFrozen.cpp, MapAutoGen.cpp):
//   controller   setup, frame step, play states, game over and recovery, redraw   -> MapController.cpp
//   saved board  laying a saved board over the deal                                 -> MapSaveLoad.cpp
//   bridges      calls into sound, items, score, line display and session          -> with those layers
#include <algorithm>
#include <map>
#include <string>

#include "board/Map.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/Pokemon.h"
#include "level/PokemonTemplate.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"

// ============================================================================ controller

void Map::awake() { registerPokemonTemplates(); }

void Map::start() { setupBoard(); }

void Map::setupBoard() {
    if (!MAP.empty()) return;
    ins = this;
    nextScore = 10;
    row = GameConfig::map_start_row;
    col = GameConfig::map_start_col;
    prefap_mochi = "item";
    LPath.clear();
    keyLPath.clear();
    LMap(row, col);
    try {
        if (isTutorial) {
            if (logicLevel) logicLevel->setLevelForTutorial();
            if (Save::getTutorialChangeUI() == 0 && tutorialObj) tutorialObj->setActive(true);
        } else if (logicLevel) {
            logicLevel->setLevel(GameStatic::currentLevel);
        }
    } catch (const LevelLoadError& e) {
        platform::Log::error(std::string("Board setup: ") + e.what());
        return;
    }
    _randomMap();
}

void Map::update() {
    if (platform::Input::pointerDown() && !platform::Input::pointerOverUI()) {
        if (isGameOver || isShowSetting || checking_paire) return;
        Select(getCellFromTouch(platform::Input::pointerPosition()));
    }
    if (mapState != MapState::pause) {
        if (!isTutorial) currentTime += platform::Time::deltaTime();
        if (mapState == MapState::playing && !isGameOver) updateLogicAutoGen();
    }
    if (isGameOver && mapState != MapState::result && mapState != MapState::dialog_recover &&
        currentTime - lastTime > time_zoom_to_frozen) {
        resetCamera();
        showRecoverLifePopup();
    }
}

void Map::changeState(MapState state) {
    if (state == mapState) return;
    mapState = state;
    switch (state) {
        case MapState::eating:
        case MapState::result:
        case MapState::pause:
            checking_paire = true;
            break;
        default:
            checking_paire = false;
            break;
    }
}

void Map::gameOver(bool timeOver) {
    isGameOver = true;
    deadTypeTimeOver = timeOver;
    startCoroutine(showRecoverLifePopupDelay());
    logLevelLost();
}

void Map::showRecoverLifePopup() {
    if (mapState != MapState::dialog_recover) mapState = MapState::dialog_recover;
}

platform::Routine Map::showRecoverLifePopupDelay() {
    co_await platform::nextFixedTick();
    showRecoverLifePopup();
}

void Map::letMeDieOnClick() {
    changeState(MapState::result);
    deadTypeTimeOver = false;
}

void Map::recoverLifeOnClick() { Replay(); }

void Map::nextLevel() {
    if (GameStatic::maxLevel < GameStatic::currentLevel) return;
    if (logicLevel) {
        try {
            logicLevel->setLevel(logicLevel->level + 1);
        } catch (const LevelLoadError& e) {
            platform::Log::error(std::string("Next level: ") + e.what());
            return;
        }
    }
    _replay();
    playBackgroundMusic();
}

void Map::reloadUI() {
    for (int32_t r = row - 2; r >= 1; --r)
        for (int32_t c = 1; c <= col - 2; ++c)
            if (Pokemon* p = getPokemonClass(r, c)) {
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
    if (finger) finger->transform.setPosition(platform::Vector3(9999, 9999, 0));
}

void Map::showSetting() { isShowSetting = !isShowSetting; }

void Map::hideSetting() { isShowSetting = false; }

void Map::test() {
    Hint();
    POS1 = HINT_POS1;
    POS2 = HINT_POS2;
    if (POS1 && POS2) eat(*POS1, *POS2, false);
}

// ============================================================================ saved board

void Map::_loadOldMap(const std::string& data) {
    RemoveHint();
    platform::Log::debug(":::::MAP DATA :: " + data);
}

// ============================================================================ bridges

void Map::playSelectSound() {}
void Map::playDeSelectSound() {}
void Map::playCantMoveSound() {}
void Map::playEatSound() {}
void Map::playShuffleSound() {}
void Map::playBackgroundMusic() {}
bool Map::useHintItem() { return true; }
bool Map::useRandomItem() { return true; }

void Map::addPairScore() {
    if (logicLevel) logicLevel->setScore(logicLevel->score + nextScore);
}

void Map::drawLine() {}
void Map::logLevelLost() {}

LevelData* Map::currentLevelData() const { return logicLevel ? logicLevel->levelData.get() : nullptr; }
