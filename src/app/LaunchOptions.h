#pragma once
#include <optional>

// What the command line asks the game to start with (read by the play scene's set-up).
struct LaunchOptions {
    std::optional<int> mode;    // game mode number (0 normal, 1 hard 1, 2 hard 2, 3 event)
    std::optional<int> level;   // level number, 1-based
    bool continueGame = false;  // resume the saved regular game (the play scene opens first)

    // The options of this run; set once by main() after the command line is parsed.
    static LaunchOptions& current();
};
