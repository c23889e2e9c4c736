// The board's calls into the session, all through the running level: spending hint and shuffle
// items, the pair points and the level log of a lost level.
#include "board/BoardLevel.h"
#include "board/Map.h"

bool Map::useHintItem() {
    return !logicLevel || logicLevel->useHintItem();
}

bool Map::useRandomItem() {
    return !logicLevel || logicLevel->useRandomItem();
}

bool Map::hasRandomItem() const {
    return !logicLevel || logicLevel->hasRandomItem();
}

void Map::addPairScore() {
    if (logicLevel) logicLevel->takePair(nextScore);
}

void Map::logLevelLost() {
    if (logicLevel) logicLevel->logLevelLost();
}
