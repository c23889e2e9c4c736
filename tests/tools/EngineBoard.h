#pragma once

// The play screen's board without its panels, on the engine, as the tool tests drive it: a fresh
// engine world with an in-memory store and the random stream seeded, the camera, the countdown,
// the board controller and the level logic wired as the play screen wires them, then the game's
// board setup (level start and deal). The tile pieces are the game's TilePiece component without
// pictures. The tests compare the checker's headless game with it and walk the tutorial on it.

#include <cstdint>
#include <string>

#include "LevelCheck.h"

class Map;
class LogicLevel;
class TimeBar;

namespace levelcheck {

struct HeadlessBoard {
    Map* map = nullptr;
    LogicLevel* logic = nullptr;  // null levelData when the level did not start
    TimeBar* bar = nullptr;
};
// With `tutorial` the board starts the tutorial level as the tutorial screen does.
HeadlessBoard startBoard(const LevelId& id, uint32_t seed, bool tutorial = false);
// Runs `frames` engine frames of `dt` seconds.
void stepFrames(long frames, float dt = 0.1f);
// Destroys the board and clears the session's references to it.
void endBoard();
// dealProblem() of the board controller's grids.
std::string dealProblem(const Map& map, int32_t& tiles);

}  // namespace levelcheck
