// A level file, whatever its bytes, through the game's level reader and, on the board's rules,
// the level's deal (stones, crates, ice, spawners), a few moves with the removal sequence and the
// movement rules, then a save whose text must read back to the board.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzBoard.h"
#include "FuzzWorld.h"
#include "level/LevelData.h"
#include "level/LevelLoadError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    try {
        level.loadFromText(text, "Level/NormalMode/level1");
    } catch (const LevelLoadError&) {
        return 0;  // refused with its reason: nothing to play
    }
    HeadlessGame game = fuzz::startGame(level, static_cast<uint32_t>(size));
    if (!game.dealt()) return 0;  // the free cells cannot be dealt in pairs: nothing to play
    fuzz::runFrames(game, 2);
    fuzz::playMoves(game, 4, text.substr(text.size() > 8 ? text.size() - 8 : 0));
    fuzz::saveAndCheckRoundTrip(game);
    fuzz::runFrames(game, 1);
    return 0;
}
