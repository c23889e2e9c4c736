/*
 * Makes the pieces of a shuffled board glide to their new cells. piecePositions has to be called
 * before the pieces are moved and flyShuffledPieces after, since the second compares that snapshot
 * with where each piece stands now.
 */
#include "board/Map.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

std::map<platform::GameObject*, platform::Vector3> Map::piecePositions() const {
    std::map<platform::GameObject*, platform::Vector3> out;
    if (MAP_PIECES.empty()) return out;
    for (int32_t r = 0; r < MAP_PIECES.rows(); ++r)
        for (int32_t c = 0; c < MAP_PIECES.cols(); ++c)
            if (platform::GameObject* o = MAP_PIECES[r][c]) out[o] = o->transform.localPosition;
    return out;
}

void Map::flyShuffledPieces(const std::map<platform::GameObject*, platform::Vector3>& before) {
    bool moved = false;
    for (int32_t r = 0; r < MAP_PIECES.rows(); ++r)
        for (int32_t c = 0; c < MAP_PIECES.cols(); ++c) {
            platform::GameObject* o = MAP_PIECES[r][c];
            if (!o) continue;
            const auto it = before.find(o);
            // A piece missing from the snapshot has no start point, so it stays where it is.
            if (it == before.end()) continue;
            const platform::Vector3 target = o->transform.localPosition;
            const platform::Vector3 from = it->second;
            if (from.x == target.x && from.y == target.y) continue;
            platform::Tweens::kill(o);
            // Only x and y travel; the piece takes its new depth at once.
            o->transform.localPosition = {from.x, from.y, target.z};
            platform::Tweens::move(o, target, kShuffleFlight).setEase(platform::Ease::InOutSine);
            moved = true;
        }
    // Undo and kept taps wait while this is above zero, so it is set only when something flies.
    if (moved) shuffleFlightLeft = kShuffleFlight;
}
