// Laying the board out again when the screen changes shape: the cells get the size, turn and
// place a fresh start at the new shape would give them, and every object on the board follows.
#include <cmath>

#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {

// Where a world point lies in grid units (row, column as real numbers) under the layout now, and
// back: objects between cells (a line, a spark) keep their place relative to the tiles.
struct GridFrame {
    bool turned = BoardGeometry::TURNED;
    float minX = BoardGeometry::MIN_X, minY = BoardGeometry::MIN_Y, cell = BoardGeometry::CELL_WIDTH;
    platform::Vector2 toGrid(const platform::Vector3& p) const {
        if (cell <= 0) return {};
        if (turned) return {(p.x - minX) / cell + 1, (minY - p.y) / cell + 1};
        return {(p.y - minY) / cell + 1, (p.x - minX) / cell + 1};
    }
    platform::Vector3 toWorld(platform::Vector2 g, float z) const {
        if (turned) return {minX + (g.x - 1) * cell, minY - (g.y - 1) * cell, z};
        return {minX + (g.y - 1) * cell, minY + (g.x - 1) * cell, z};
    }
};

}  // namespace

void Map::relayout() {
    if (POS.empty()) return;
    const GridFrame before;
    layOutCells();
    const GridFrame after;
    const float k = before.cell > 0 ? after.cell / before.cell : 1.0f;
    platform::GameObject* board = gameObject();
    if (!board) return;
    for (const auto& child : board->children()) {
        platform::GameObject* o = child.get();
        if (!o || o->isDestroyed()) continue;
        o->transform.localScale = o->transform.localScale * k;
        if (TilePiece* piece = o->getComponent<TilePiece>()) {
            piece->localScale = piece->localScale * k;
            if (POS.inside(piece->POS.R, piece->POS.C)) {
                // A slide under way ends at once: its target was a cell of the old layout.
                platform::Tweens::kill(o, true);
                o->transform.setPosition(POS[piece->POS.R][piece->POS.C]);
                continue;
            }
        }
        const platform::Vector3 p = o->transform.position();
        o->transform.setPosition(after.toWorld(before.toGrid(p), p.z));
    }
    platform::Log::debug("board laid out again for the screen's new shape");
}
