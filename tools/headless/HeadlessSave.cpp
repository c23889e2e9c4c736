/*
 * Collects a headless game's board, spawners and countdown into the values the saved-game writer
 * takes, without changing the game.
 */
#include "HeadlessSave.h"

#include <cmath>

namespace HeadlessSave {

std::vector<SavedGame::Spawner> spawners(const HeadlessGame& game) {
    std::vector<SavedGame::Spawner> out;
    out.reserve(game.spawners().size());
    for (const HeadlessGame::Spawner& g : game.spawners()) {
        SavedGame::Spawner s;
        s.current_time = g.time;
        s.current_clock_time = g.clockTime;
        s.type = g.setup.type;
        s.time_wait = g.setup.wait;
        s.time_run = g.setup.run;
        // Without a target the record keeps its default row and column.
        if (g.cell) {
            s.row = g.cell->r;
            s.col = g.cell->c;
        }
        out.push_back(s);
    }
    return out;
}

int32_t remainingSeconds(const HeadlessGame& game) {
    const float t = game.countdown().left;
    if (!std::isfinite(t)) return 0;
    // 2147483520 is the largest float below 2^31, so values that pass both limits fit the cast:
    // 59.9 gives 59, -0.05 gives 0.
    if (t >= 2147483520.0f) return 2147483647;
    if (t <= -2147483520.0f) return -2147483647;
    return static_cast<int32_t>(t);
}

std::string text(const HeadlessGame& game, bool logIce) {
    const rules::Board& board = game.game().board;
    return SavedGame::write(board.codes, board.ice, spawners(game), remainingSeconds(game), logIce);
}

}  // namespace HeadlessSave
