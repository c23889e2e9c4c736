// The pieces on the board: moving one to a cell or giving it another kind, taking one off, and the
// selection and hint marks that a piece leaving its cell or a new deal clears.
#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

void Map::changePiece(platform::GameObject* piece, int32_t type, const Vec2& next_pos) {
    if (type == -1 || !POS.inside(next_pos.R, next_pos.C)) return;
    if (TilePiece* p = piece ? piece->getComponent<TilePiece>() : nullptr) {
        // Set up in its cell at once: a flight or slide still running would carry it elsewhere.
        platform::Tweens::kill(piece);
        const platform::Vector3 pos = POS[next_pos.R][next_pos.C];
        if (type == Const::STONE_FIXED_ID || type == Const::STONE_MOVING_ID)
            p->setSpecialInfo(type, next_pos.R, next_pos.C, pos, BoardGeometry::CELL_WIDTH,
                              BoardGeometry::CELL_HEIGHT, gameObject());
        else
            p->setInfo(type, next_pos.R, next_pos.C, pos, BoardGeometry::CELL_WIDTH,
                       BoardGeometry::CELL_HEIGHT, gameObject());
    }
    MAP[next_pos.R][next_pos.C] = type;
}

void Map::DeSelect() {
    platform::Log::debug("DESELECT :::");
    if (POS1)
        if (TilePiece* p = getPieceClass(POS1->R, POS1->C)) p->DeSelect();
    if (POS2)
        if (TilePiece* p = getPieceClass(POS2->R, POS2->C)) p->DeSelect();
    POS1.reset();
    POS2.reset();
}

void Map::RemovePiece(const Vec2& POS) {
    if (!isPlayable(POS)) return;
    if (MAP[POS.R][POS.C] == -1) return;
    destroyPiece(POS);
    MAP[POS.R][POS.C] = -1;
}

void Map::RemoveHint() {
    if (HINT_POS1)
        if (TilePiece* p = getPieceClass(HINT_POS1->R, HINT_POS1->C)) p->RemoveHint();
    if (HINT_POS2)
        if (TilePiece* p = getPieceClass(HINT_POS2->R, HINT_POS2->C)) p->RemoveHint();
}

void Map::removeSelect(const Vec2& pos) {
    if (POS1 && POS1->sameCell(pos)) {
        if (TilePiece* p = getPieceClass(pos.R, pos.C)) p->DeSelect();
        POS1.reset();
    }
    if (POS2 && POS2->sameCell(pos)) {
        if (TilePiece* p = getPieceClass(pos.R, pos.C)) p->DeSelect();
        POS2.reset();
    }
    if ((HINT_POS1 && HINT_POS1->sameCell(pos)) || (HINT_POS2 && HINT_POS2->sameCell(pos))) RemoveHint();
}

void Map::destroyPiece(const Vec2& POS) {
    if (!isPlayable(POS)) return;
    if (platform::GameObject* obj = MAP_PIECES[POS.R][POS.C]) platform::GameObject::destroy(obj);
    MAP_PIECES[POS.R][POS.C] = nullptr;
}
