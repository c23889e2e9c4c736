// The undo item: the model goes back to the game it kept before the last take (the pair, the
// movement that followed and the score), and the pieces follow it: the ones that slid slide back
// and the pair comes back in its cells. The model's Undo says when it cannot.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardLevel.h"
#include "board/Map.h"
#include "board/TilePiece.h"
#include "common/Const.h"
#include "common/Texts.h"
#include "platform/GameObject.h"

namespace {

constexpr float kRefusalToastTime = 2.0f;

const char* refusalKey(rules::Undo::Refusal why) {
    using Refusal = rules::Undo::Refusal;
    switch (why) {
        case Refusal::taking:
            return "undo.refused_busy";
        case Refusal::reshuffled:
            return "undo.refused_shuffle";
        case Refusal::spawner:
            return "undo.refused_spawner";
        case Refusal::ice:
            return "undo.refused_ice";
        case Refusal::clockStopped:
            return "undo.refused_clock";
        case Refusal::none:
        case Refusal::nothing:
            break;
    }
    return "undo.refused_nothing";
}

}  // namespace

rules::Undo::Refusal Map::undoRefusal() const {
    const rules::Undo::Refusal why = undo.refusal();
    if (why != rules::Undo::Refusal::none) return why;
    if (mapState != MapState::playing || checking_pair || isReseting || shuffleFlightLeft > 0)
        return rules::Undo::Refusal::taking;
    return why;
}

void Map::tellUndoRefused(rules::Undo::Refusal why) {
    if (logicLevel) logicLevel->showToast(Texts::get(refusalKey(why)), kRefusalToastTime);
}

bool Map::ItemUndo() {
    if (isTutorial || isDemo || isGameOver) return false;
    const rules::Undo::Refusal why = undoRefusal();
    if (why != rules::Undo::Refusal::none) {
        tellUndoRefused(why);
        return false;
    }
    if (!useUndoItem()) return false;  // the player has been told none is left
    std::optional<rules::Undo::Point> point = undo.takeBack();
    if (!point) return false;
    RemoveHint();
    DeSelect();
    LPath.clear();
    keyLPath.clear();
    pendingTaps.clear();
    game = std::move(point->game);
    showUndoneBoard(logicLevel ? logicLevel->time_move : 0.1f);
    showIceLists();
    showIceGroups();
    getNumberPieceCanEat();
    if (logicLevel) {
        logicLevel->givePairBack(point->score);
        if (!isTutorial && !isDemo) logicLevel->saveGame();
    }
    return true;
}

void Map::showUndoneBoard(float slideSeconds) {
    // A piece that stands in a cell holding its kind again stays; every other piece is spare.
    std::map<int32_t, std::vector<platform::GameObject*>> spare;
    std::vector<Vec2> wanting;  // cells whose code has no piece now
    for (int32_t r = 1; r <= row - 2; ++r)
        for (int32_t c = 1; c <= col - 2; ++c) {
            platform::GameObject* obj = MAP_PIECES[r][c];
            const TilePiece* piece = obj && !obj->isDestroyed() ? obj->getComponent<TilePiece>() : nullptr;
            const int32_t code = MAP[r][c];
            if (piece && piece->id == code) continue;
            if (piece) spare[piece->id].push_back(obj);
            MAP_PIECES[r][c] = nullptr;
            if (code != rules::kEmpty) wanting.emplace_back(r, c);
        }
    // A spare piece of the wanted kind slides back; a kind with none left gets a new piece.
    for (const Vec2& cell : wanting) {
        const int32_t code = MAP[cell.R][cell.C];
        std::vector<platform::GameObject*>& kind = spare[code];
        if (!kind.empty()) {
            platform::GameObject* obj = kind.back();
            kind.pop_back();
            MAP_PIECES[cell.R][cell.C] = obj;
            obj->getComponent<TilePiece>()->updateInfo(cell, POS[cell.R][cell.C], slideSeconds);
            continue;
        }
        if (code == Const::STONE_MOVING_ID || code == Const::STONE_FIXED_ID)
            AddSpecialItem(code, cell.R, cell.C);
        else
            AddPiece(code, cell.R, cell.C, 0);
        // A new piece is drawn in its cell's place among the others, its picture over its plate.
        if (TilePiece* piece = getPieceClass(cell.R, cell.C)) piece->setOrder();
    }
    for (auto& [code, objects] : spare)
        for (platform::GameObject* obj : objects) platform::GameObject::destroy(obj);
}
