#pragma once

// What the board fuzz targets share: a level's game on the board's rules alone (the headless
// game, as the level checker plays it: no engine, objects or store), a few moves, and the saved
// board's round trip through the saved-game text.

#include <cstdint>
#include <string>

#include "HeadlessGame.h"

class LevelData;

namespace fuzz {

// The game of a level record, dealt from `seed`, with the level's countdown.
HeadlessGame startGame(const LevelData& data, uint32_t seed);

// Runs `frames` frames of 0.1 s.
void runFrames(HeadlessGame& game, int frames);

// Takes up to `moves` takeable pairs, each chosen by the next byte of `choices` (cycled), with
// the frames of the removal between them. Stops early when the game is over or has no pair.
// Returns the moves made.
int playMoves(HeadlessGame& game, int moves, const std::string& choices);

// The saved-game text of the game (both grids, every spawner with both clocks, the remaining
// time), checked to read back to the game: the board as the game resumes it, every spawner, the
// time. Returns the text.
std::string saveAndCheckRoundTrip(const HeadlessGame& game);

// The board's grids as text (both layers, all rows), to compare two boards.
std::string gridText(const rules::Board& board);

}  // namespace fuzz
