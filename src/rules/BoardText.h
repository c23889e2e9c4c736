#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rules/Board.h"
#include "rules/BoardGrid.h"

namespace rules {

// The board in a saved game's text: two members, "map_data" with each cell's code and
// "map_frozen_data" with its ice mark, each an object of rows "1" .. "rows-1", each an object of
// columns "1" .. "cols-1" holding the decimal text of the value:
//   {"map_data":{"1":{"1":"-1", "2":"5", ...}, ...}, "map_frozen_data":{...}}
namespace BoardText {

inline const std::string kCodesKey = "map_data";
inline const std::string kIceKey = "map_frozen_data";

// One grid as its object text; a cell off the grid is written as -1.
std::string writeGrid(const BoardGrid<int32_t>& grid, int32_t rows, int32_t cols);
// The same text added to the end of `out` (for a writer that builds a larger text in one string).
void appendGrid(std::string& out, const BoardGrid<int32_t>& grid, int32_t rows, int32_t cols);
// The board as the two members in one object.
std::string write(const Board& board);

// Reads the board of a saved game's text (the whole saved game, or write()'s text) onto a board
// of rows × cols: a cell's code is its "map_data" value, and it is iced when its
// "map_frozen_data" value is 1 or more. A cell the text does not hold is empty and free of ice;
// the ring stays empty. Values are decimal text or JSON numbers. Nullopt, with the reason in
// `why`, when the text is not a JSON object or either member is missing or not an object.
std::optional<Board> read(const std::string& text, int32_t rows, int32_t cols, std::string* why = nullptr);

// Why the board cannot be played to the end: a tile kind left an odd number of times (its tiles
// cannot all pair up); empty when every kind pairs up.
std::string unpairedKinds(const Board& board);

}  // namespace BoardText
}  // namespace rules
