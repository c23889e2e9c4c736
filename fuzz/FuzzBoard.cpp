/*
 * Plays a headless game and checks that its saved text restores it. A game from startGame() is
 * advanced by runFrames() or playMoves(), and saveAndCheckRoundTrip() then writes it out, reads
 * the text back and compares the result with the live game. Nothing is kept here between calls:
 * the state lives in the HeadlessGame passed in. A broken property ends in fail(), which aborts
 * the process, so the code after a check can rely on it.
 */
#include "FuzzBoard.h"

#include <cmath>
#include <vector>

#include "FuzzWorld.h"
#include "level/LevelData.h"
#include "rules/BoardText.h"
#include "board/SavedGame.h"
#include "HeadlessLevel.h"
#include "HeadlessSave.h"

namespace fuzz {
namespace {

// The equality is exact, so the text has to carry each finite float without loss. A live NaN or
// infinity must come back as 0, and a written NaN matches nothing.
bool sameFloat(float written, float live) {
    const float expected = std::isfinite(live) ? live : 0.0f;  // the writer keeps 0 for those
    return written == expected;
}

}  // namespace

HeadlessGame startGame(const LevelData& data, uint32_t seed) {
    return HeadlessLevel::start(data, seed);
}

void runFrames(HeadlessGame& game, int frames) {
    for (int i = 0; i < frames; ++i) game.step(0.1f);
}

int playMoves(HeadlessGame& game, int moves, const std::string& choices) {
    int made = 0;
    for (int i = 0; i < moves; ++i) {
        // The removal sequence and the checks after it take about half a second.
        for (int wait = 0; wait < 30 && !game.ready() && !game.over(); ++wait) runFrames(game, 1);
        // A game still not ready after 30 waits, 3 s of game time, also ends the play. The test
        // for zero pairs has to come before the modulo below, which needs n above 0.
        if (game.over() || !game.ready() || game.pairs().count() == 0) break;
        const size_t n = game.pairs().first.size();
        // The unsigned cast keeps bytes above 127 positive: byte 200 with 7 pairs takes index 200
        // % 7 = 4. Empty choices take index 0 each time.
        const unsigned char pick =
            choices.empty() ? 0 : static_cast<unsigned char>(choices[static_cast<size_t>(i) % choices.size()]);
        if (!game.takePair(pick % n)) fail("the game refused a counted pair");
        ++made;
        runFrames(game, 6);
    }
    return made;
}

std::string gridText(const rules::Board& board) {
    std::string out;
    for (int32_t r = 0; r < board.rows(); ++r) {
        for (int32_t c = 0; c < board.cols(); ++c)
            out += std::to_string(board.codes[r][c]) + "/" + std::to_string(board.ice[r][c]) + " ";
        out += '\n';
    }
    return out;
}

std::string saveAndCheckRoundTrip(const HeadlessGame& game) {
    const rules::Board& board = game.game().board;
    const std::vector<SavedGame::Spawner> live = HeadlessSave::spawners(game);
    const int32_t remaining = HeadlessSave::remainingSeconds(game);
    const std::string text = HeadlessSave::text(game);
    std::string why;
    const auto root = SavedGame::parse(text, &why);
    if (!root) fail("the saved game does not read back (" + why + ")", text);
    const auto back = rules::BoardText::read(text, board.rows(), board.cols(), &why);
    if (!back) fail("the saved board does not read back (" + why + ")", text);
    // Only inner cells are compared, the outermost ring is left out: 11 rows give r = 1 to 9.
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const rules::Cell p{r, c};
            if (back->code(p) != board.code(p))
                fail("saved cell " + std::to_string(r) + "," + std::to_string(c) + " reads back " +
                         std::to_string(back->code(p)) + ", the board holds " + std::to_string(board.code(p)),
                     text);
            if (back->iced(p) != board.iced(p))
                fail("saved ice of " + std::to_string(r) + "," + std::to_string(c) + " reads back otherwise", text);
        }
    const std::vector<SavedGame::Spawner> saved = SavedGame::spawners(*root);
    // The sizes have to match first, because the loop below indexes live by positions in saved;
    // the order counts too.
    if (saved.size() != live.size())
        fail("the saved game holds " + std::to_string(saved.size()) + " spawners, the game " +
                 std::to_string(live.size()),
             text);
    for (size_t i = 0; i < saved.size(); ++i) {
        const SavedGame::Spawner& s = saved[i];
        const SavedGame::Spawner& g = live[i];
        const bool same = sameFloat(s.current_time, g.current_time) &&
                          sameFloat(s.current_clock_time, g.current_clock_time) && s.type == g.type &&
                          sameFloat(s.time_wait, g.time_wait) && sameFloat(s.time_run, g.time_run) &&
                          s.row == g.row && s.col == g.col;
        if (!same) fail("saved spawner " + std::to_string(i) + " reads back other values", text);
    }
    if (SavedGame::readInt(*root, SavedGame::key_current_time) != remaining)
        fail("the saved time reads back " + std::to_string(SavedGame::readInt(*root, SavedGame::key_current_time)) +
                 ", the countdown holds " + std::to_string(remaining),
             text);
    return text;
}

}  // namespace fuzz
