#pragma once

#include <cstdint>
#include <vector>

#include "rules/Cell.h"
#include "rules/Codes.h"
#include "rules/Rules.h"

namespace rules {

// A tile of a given kind on a given cell, laid before the deal.
struct FixedTile {
    Cell cell;
    int32_t kind = 0;
};

// One spawner of a level: its kind, the seconds it waits before its clock starts and the seconds
// its clock runs.
struct SpawnerSetup {
    int32_t type = 0;
    float wait = 0;
    float run = 0;
};

// What a level lays on its board, as its file gives it (entries off the board or repeated are
// skipped by the deal).
struct Level {
    int32_t rows = 10, cols = 18;  // ring included
    int32_t kinds = kTileKinds;
    std::vector<Cell> stones, crates, ice;
    std::vector<FixedTile> fixedTiles;
    std::vector<Rule> rules;
    std::vector<SpawnerSetup> spawners;
};

}  // namespace rules
