#pragma once

struct GamePlayContext;

// The play screen's panels and bars on top of the board: the top bar (pause, level and score,
// time bar with its star markers, hint and shuffle buttons with their counters, coins, energy,
// settings), the sliding settings bar (sound, picture set), the pause, result and fail panels,
// the recover-life offer, the message box and the toast container. Wires them to the board and
// publishes them as the session's screen references.
void addGamePlayPanels(GamePlayContext& ctx);
