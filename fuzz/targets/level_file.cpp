// A level file, whatever its bytes, through the game's level reader and the level start (the
// deal with its stones, crates, ice and spawners), a few moves with the removal sequence and the
// movement rules, then a save whose text must read back to the board.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "board/Map.h"
#include "platform/Resources.h"
#include "session/Const.h"
#include "session/GameStatic.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The level is read from a resources folder of its own; the pieces need no pictures.
    platform::Resources::setRoot(fuzz::Scratch::file("resources"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::Scratch::write(fuzz::Scratch::file("resources/Level/NormalMode/level1.json"), text);
    fuzz::freshWorld(static_cast<uint32_t>(size));
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::maxLevel = GameStatic::modeRow(Const::GAME_MODE_NORMAL).maxLevel;
    GameStatic::currentLevel = 1;
    fuzz::Board b = fuzz::makeBoard();
    fuzz::setup(b);
    if (b.started()) {
        fuzz::stepFrames(2);
        fuzz::playMoves(b, 4, text.substr(text.size() > 8 ? text.size() - 8 : 0));
        fuzz::saveAndCheckRoundTrip(b);
    } else if (!b.map->isGameOver) {
        fuzz::fail("a level that did not start left the board open for play");
    }
    fuzz::stepFrames(1);
    return 0;
}
