// The board's calls up, all through the running level, and the play state they follow: spending
// hint, shuffle and undo items, the pair points, the level log of a lost level, sounds, the line display,
// a level that cannot start, the recover-life offer, the play states and the tiles' redraw.
#include <string>

#include "board/AutoGenController.h"
#include "board/BoardLevel.h"
#include "board/Map.h"
#include "board/PathSystem.h"
#include "board/TilePiece.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Routine.h"

bool Map::useHintItem() {
    return !logicLevel || logicLevel->useHintItem();
}

bool Map::useRandomItem() {
    return !logicLevel || logicLevel->useRandomItem();
}

bool Map::hasRandomItem() const {
    return !logicLevel || logicLevel->hasRandomItem();
}

bool Map::useUndoItem() {
    return !logicLevel || logicLevel->useUndoItem();
}

bool Map::hasUndoItem() const {
    return !logicLevel || logicLevel->hasUndoItem();
}

void Map::addPairScore() {
    if (logicLevel) logicLevel->takePair(nextScore);
}

void Map::logLevelLost() {
    if (logicLevel) logicLevel->logLevelLost();
}

void Map::playSound(BoardSound sound) {
    if (logicLevel) logicLevel->playSound(sound);
}

void Map::playSelectSound() {
    playSound(BoardSound::select);
}

void Map::playDeSelectSound() {
    playSound(BoardSound::deselect);
}

void Map::playCantMoveSound() {
    playSound(BoardSound::cantMove);
}

void Map::playEatSound() {
    playSound(BoardSound::eat);
}

void Map::playShuffleSound() {
    playSound(BoardSound::shuffle);
}

void Map::playBackgroundMusic() {
    playSound(BoardSound::backgroundMusic);
}

void Map::drawLine() {
    if (pathSystem) pathSystem->draw(LPath, false);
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
            // The level is over: what its pieces and effects held goes back.
            platform::Resources::releaseUnheldAtFrameEnd();
            [[fallthrough]];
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

void Map::levelLoadFailed(const std::string& what) {
    platform::Log::error(std::string("The level cannot be started: ") + what);
    if (levelNotStarted) return;
    levelNotStarted = true;
    isGameOver = true;  // nothing to play; taps are ignored
    if (logicLevel) logicLevel->levelCannotStart();
}

void Map::showRecoverLifePopup() {
    if (mapState == MapState::dialog_recover) return;
    if (logicLevel) logicLevel->showRecoverLifeOffer();
    mapState = MapState::dialog_recover;
}

platform::Routine Map::showRecoverLifePopupDelay(float seconds) {
    if (seconds > 0)
        co_await platform::waitSeconds(seconds);
    else
        co_await platform::nextFixedTick();
    showRecoverLifePopup();
}

void Map::reloadUI() {
    for (int32_t r = row - 2; r >= 1; --r)
        for (int32_t c = 1; c <= col - 2; ++c)
            if (TilePiece* p = getPieceClass(r, c)) {
                p->reloadUI();
                p->setOrder();
            }
}

LevelData* Map::currentLevelData() const { return logicLevel ? logicLevel->levelData.get() : nullptr; }
