// A saved game, whatever its text, resumed as the menu's Continue resumes it: the session reads
// the stored text, the level starts and the board controller lays the saved board over the deal.
// What is then saved must read back to the board, and a board resumed from that text must be the
// same board; a few moves later the save must read back again.
//
// Input: the saved-game text followed by two bytes (from the end) that choose the mode and level.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "board/Map.h"
#include "platform/Storage.h"
#include "session/Const.h"
#include "session/GameStatic.h"
#include "session/Save.h"

namespace {

struct Choice {
    int32_t mode = Const::GAME_MODE_NORMAL;
    int32_t level = 1;
};

// Stores `text` as the saved game of the chosen mode and level and resumes it onto a new board.
fuzz::Board resume(const Choice& choice, const std::string& text, uint32_t seed) {
    fuzz::freshWorld(seed);
    if (choice.mode == Const::GAME_MODE_EVENT) {
        platform::Storage::setInt(Save::key_current_level_event, choice.level);
        platform::Storage::setString(Save::key_map_data_event, text);
        platform::Storage::setInt(Save::key_can_continue_event, 1);
        GameStatic::loadOldGameEvent();
    } else {
        platform::Storage::setInt(Save::key_game_mode, choice.mode);
        platform::Storage::setInt(Save::key_current_level, choice.level);
        platform::Storage::setString(Save::key_map_data, text);
        platform::Storage::setInt(Save::key_can_continue, 1);
        GameStatic::loadOldGameRegular();
    }
    fuzz::Board b = fuzz::makeBoard();
    fuzz::setup(b);
    return b;
}

bool settled(const fuzz::Board& b) {
    return b.started() && !b.map->isReseting && !b.map->isGameOver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint16_t pick = in.ConsumeIntegral<uint16_t>();
    const std::string text = in.ConsumeRemainingBytesAsString();
    Choice choice;
    choice.mode = pick % 4;
    choice.level = 1 + (pick / 4) % std::max(1, GameStatic::modeRow(choice.mode).maxLevel);
    const uint32_t seed = pick;

    fuzz::Board first = resume(choice, text, seed);
    if (!first.started()) fuzz::fail("a saved game stopped a real level from starting", text);
    const bool firstSettled = settled(first);
    const std::string board = fuzz::gridText(*first.map);
    const std::string written = fuzz::saveAndCheckRoundTrip(first);
    fuzz::stepFrames(2);
    fuzz::playMoves(first, 3, text.substr(0, 4));
    fuzz::saveAndCheckRoundTrip(first);

    // Resumed from what was written, the board is the one that was saved.
    if (firstSettled) {
        fuzz::Board second = resume(choice, written, seed);
        if (!second.started()) fuzz::fail("the written saved game stopped the level from starting", written);
        const std::string again = fuzz::gridText(*second.map);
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
    fuzz::stepFrames(1);
    return 0;
}
