#pragma once

// The saved-game text of a headless game, as the session writes it for the board on screen: both
// grids, every spawner with both clocks, the countdown's whole seconds left.

#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "board/SavedGame.h"

namespace HeadlessSave {

// The spawners in the game's order, as the saved game records them.
std::vector<SavedGame::Spawner> spawners(const HeadlessGame& game);
// The time left in whole seconds toward zero, saturating, as the level's timer saves it.
int32_t remainingSeconds(const HeadlessGame& game);
// The whole text (SavedGame::write), with the debug line of each iced cell when `logIce`.
std::string text(const HeadlessGame& game, bool logIce = false);

}  // namespace HeadlessSave
