/*
 * Copies a level record into the rules model's board, list by list and in the record's order.
 */
#include "level/RulesLevel.h"

namespace {

rules::Cell cellOf(const Vec2& v) {
    return rules::Cell{v.R, v.C};
}

// Keeps order and duplicates, so entry i of the result is entry i of the list.
std::vector<rules::Cell> cellsOf(const std::vector<Vec2>& list) {
    std::vector<rules::Cell> out;
    out.reserve(list.size());
    for (const Vec2& v : list) out.push_back(cellOf(v));
    return out;
}

}  // namespace

// The size and the number of kinds come from the caller, not from the record, and no cell is
// checked against them here.
rules::Level rulesLevelOf(const LevelData& data, int32_t rows, int32_t cols, int32_t kinds) {
    rules::Level level;
    level.rows = rows;
    level.cols = cols;
    level.kinds = kinds;
    level.stones = cellsOf(data.list_block_stone_fixed);
    level.crates = cellsOf(data.list_block_stone_moving);
    // The ice list is optional; without one, level.ice stays as the model's constructor left it.
    if (data.list_block_frozen_fixed) level.ice = cellsOf(*data.list_block_frozen_fixed);
    for (const LevelData::PieceFixed& p : data.list_block_piece_fixed)
        level.fixedTiles.push_back({rules::Cell{p.row, p.col}, p.id});
    for (const ConstraintData& k : data.list_constraint)
        level.rules.push_back({k.direction, cellOf(k.cell1), cellOf(k.cell2)});
    for (const AutoGenData& g : data.list_auto_gen) level.spawners.push_back({g.type, g.timeWait, g.timeRun});
    return level;
}
