#pragma once

#include <cstdint>
#include <optional>

#include "rules/Game.h"

namespace rules {

// The last take, kept so that it can be taken back: the game as it stood before the pair left
// (its board, so the movement that followed goes back with it, and what its level keeps beside
// it) and the score it had. One step only, and never across what the game cannot give back by
// itself: a reshuffle, a spawner's tick, ice the take broke or a spawner's clock it stopped.
class Undo {
  public:
    // Why nothing can be taken back now.
    enum class Refusal {
        none,          // the last take can be taken back
        nothing,       // no pair was taken since the level started (or since the last take-back)
        taking,        // the pair is still on its way out, or its tiles are still sliding
        reshuffled,    // the board was reshuffled since
        spawner,       // a spawner ticked since
        ice,           // the take broke ice
        clockStopped,  // the take stopped a spawner's clock
    };
    struct Point {
        Game game;
        int32_t score = 0;
    };

    // A pair is about to be taken from `before`, with the score as it stands.
    void keep(const Game& before, int32_t score);
    // The take and its movement are over: ice it broke makes it final.
    void takeOver(const Game& after);
    void reshuffled() { refuse(Refusal::reshuffled); }
    void spawnerTicked() { refuse(Refusal::spawner); }
    void clockStopped() { refuse(Refusal::clockStopped); }
    // A new deal, a replay, a resumed board: nothing before it can be taken back.
    void forget();

    Refusal refusal() const;
    bool possible() const { return refusal() == Refusal::none; }
    // The point to go back to, when possible(); nothing is kept afterwards.
    std::optional<Point> takeBack();

  private:
    void refuse(Refusal why);
    std::optional<Point> point_;
    bool taking_ = false;
    Refusal refused_ = Refusal::nothing;
};

}  // namespace rules
