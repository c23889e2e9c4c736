// The board's calls into the session: spending hint and shuffle items, the pair points and the
// level log of a lost level.
#include "board/Map.h"
#include "level/LogicLevel.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"

bool Map::useHintItem() {
    return ItemController::useHintItem();
}

bool Map::useRandomItem() {
    return ItemController::useRandomItem();
}

bool Map::hasRandomItem() const {
    return ItemController::getNumRandomItem() > 0;
}

void Map::addPairScore() {
    if (logicLevel) logicLevel->takePair(nextScore);
}

void Map::logLevelLost() {
    GameStatic::logLevel(GameStatic::currentMode, ItemController::getNumHintItem(),
                         ItemController::getNumRandomItem(), GameStatic::currentLevel, 0,
                         GameStatic::currentScore);
}
