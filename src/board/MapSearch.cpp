// The model's connection search and pair count, as the controller keeps them: the recorded line
// as LPath and its keys, the takeable pairs and the hint cells as cells of the board.
#include <algorithm>

#include "board/Map.h"
#include "rules/Search.h"

bool Map::checkPaire(const std::optional<Vec2>& POS1, const std::optional<Vec2>& POS2, bool showPath) {
    if (!POS1 || !POS2) return false;
    line_.clear();
    if (!rules::connect(game.board, cellOf(*POS1), cellOf(*POS2), showPath ? &line_ : nullptr)) return false;
    // The line is added to what LPath already holds, each cell once.
    for (const rules::Cell& p : line_) {
        std::string key = Vec2::keyOf(p.r, p.c);
        if (std::find(keyLPath.begin(), keyLPath.end(), key) != keyLPath.end()) continue;
        LPath.push_back(vecOf(p));
        keyLPath.push_back(std::move(key));
    }
    return true;
}

int32_t Map::getNumberPieceCanEat() {
    const rules::Pairs& pairs = game.countPairs();
    list_piece_can_eat1.clear();
    list_piece_can_eat2.clear();
    for (const rules::Cell& p : pairs.first) list_piece_can_eat1.push_back(vecOf(p));
    for (const rules::Cell& p : pairs.second) list_piece_can_eat2.push_back(vecOf(p));
    numberPieceRemain = pairs.tiles;
    // The hint cells are the last pair the count tried; a count that tried none leaves them.
    if (pairs.lastFirst) HINT_POS1 = vecOf(*pairs.lastFirst);
    if (pairs.lastSecond) HINT_POS2 = vecOf(*pairs.lastSecond);
    return pairs.count();
}
