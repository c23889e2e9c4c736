// A saved game, whatever its text, resumed on the board's rules over the chosen level's deal: the
// game's saved-game reader and the saved-board reader, the refusal of a board that is no board or
// whose tiles cannot pair up, the resume (a board left without a pair is reshuffled). What is then
// saved must read back to the board, and a board resumed from that text must be the same board;
// a few moves later the save must read back again.
//
// Input: the saved-game text followed by two bytes (from the end) that choose the mode and level.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzBoard.h"
#include "FuzzWorld.h"
#include "level/LevelData.h"
#include "rules/BoardText.h"
#include "session/GameStatic.h"
#include "board/SavedGame.h"

namespace {

// The chosen level's deal with `text` laid over it as the board controller lays a saved board:
// a text that is not a saved game, or whose board cannot be played to the end, leaves the deal.
HeadlessGame resume(const LevelData& level, const std::string& text, uint32_t seed) {
    HeadlessGame game = fuzz::startGame(level, seed);
    if (!game.dealt()) fuzz::fail("a shipped level could not be dealt");
    const rules::Board& board = game.game().board;
    const std::optional<rules::Board> saved =
        SavedGame::parse(text) ? rules::BoardText::read(text, board.rows(), board.cols()) : std::nullopt;
    if (saved && rules::BoardText::unpairedKinds(*saved).empty()) game.resume(*saved);
    return game;
}

bool settled(const HeadlessGame& g) {
    return !g.reshuffling() && !g.over();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint16_t pick = in.ConsumeIntegral<uint16_t>();
    const std::string text = in.ConsumeRemainingBytesAsString();
    const int32_t mode = pick % 4;
    const int32_t maxLevel = std::max(1, GameStatic::modeRow(mode).maxLevel);
    GameStatic::currentMode = mode;
    GameStatic::maxLevel = maxLevel;
    const LevelData level(1 + (pick / 4) % maxLevel, mode);
    const uint32_t seed = pick;

    HeadlessGame first = resume(level, text, seed);
    const bool firstSettled = settled(first);
    const std::string board = fuzz::gridText(first.game().board);
    const std::string written = fuzz::saveAndCheckRoundTrip(first);
    fuzz::runFrames(first, 2);
    fuzz::playMoves(first, 3, text.substr(0, 4));
    fuzz::saveAndCheckRoundTrip(first);

    // Resumed from what was written, the board is the one that was saved.
    if (firstSettled) {
        HeadlessGame second = resume(level, written, seed);
        const std::string again = fuzz::gridText(second.game().board);
        if (again != board)
            fuzz::fail("the written saved game resumes to another board",
                       "written: " + written + "\nsaved board:\n" + board + "resumed board:\n" + again);
        const std::string rewritten = fuzz::saveAndCheckRoundTrip(second);
        if (rewritten != written) {
            size_t at = 0;
            while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at]) ++at;
            const size_t from = at > 80 ? at - 80 : 0;
            fuzz::fail("the written saved game, resumed and saved again, reads differently",
                       "written:   ..." + written.substr(from, 300) + "\nrewritten: ..." +
                           rewritten.substr(from, 300));
        }
    }
    return 0;
}
