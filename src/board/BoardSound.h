#pragma once

// The sounds the board asks for.
enum class BoardSound {
    select,
    deselect,
    cantMove,
    eat,
    shuffle,
    iceBreak,
    iceAdd,
    fallDown,
    backgroundMusic,
};
