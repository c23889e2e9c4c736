#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/Vec2.h"
#include "level/AutoGenData.h"
#include "level/ConstraintData.h"
#include "level/LevelLoadError.h"
#include "level/RewardData.h"

// One level's record, read from its JSON level file: time limit and star times, fixed tiles,
// stones, ice, movement rules, rewards and spawners. Created at every level start; its
// stone-and-frozen list and its frozen list are live stores updated during play.
class LevelData {
  public:
    // A tile at a fixed cell: row, column and kind ("id").
    struct PieceFixed {
        int32_t row = 0;
        int32_t col = 0;
        int32_t id = 0;
    };

    // An empty record (times 0, all lists empty).
    LevelData();
    // Loads `level` of the session's current mode. Throws LevelLoadError.
    explicit LevelData(int32_t level);
    // Loads `level` of `mode`. Throws LevelLoadError.
    LevelData(int32_t level, int32_t mode);

    float time_dead = 0;
    float time_star1 = 0;
    float time_star2 = 0;
    float time_star3 = 0;
    std::vector<AutoGenData> list_auto_gen;
    std::vector<PieceFixed> list_block_piece_fixed;
    std::vector<Vec2> list_block_stone_fixed;
    std::vector<Vec2> list_block_stone_moving;
    // Shared with the board, which adopts this very list as its live list of iced cells.
    std::shared_ptr<std::vector<Vec2>> list_block_frozen_fixed;
    std::vector<Vec2> list_block_stone_and_frozen;
    std::vector<ConstraintData> list_constraint;
    std::vector<RewardData> list_reward;

    // Clears the blocker list, then appends the fixed stones (hasStone) and the frozen cells
    // (hasFrozen).
    void loadListBlockStoneAndFrozen(bool hasStone, bool hasFrozen);

    // The resource path of `level` in `mode` against the bound `maxLevel` (levels above 1000
    // bypass it); throws LevelLoadError when the level is out of range or the mode unknown.
    static std::string resourcePath(int32_t level, int32_t mode, int32_t maxLevel);
    // Reads a level file's text into this record; `path` names it in errors. Throws
    // LevelLoadError for a text that is not a JSON object, a missing or non-numeric time, or an
    // entry that is not an object.
    void loadFromText(const std::string& text, const std::string& path);

  private:
    void load(int32_t level, int32_t mode);
    void clearLists();
};
