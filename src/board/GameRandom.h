#pragma once

#include "platform/Random.h"
#include "rules/Random.h"

// The game's own random stream as the rules draw from it: a deal, a shuffle or a spawner's aim
// made by the model takes its numbers where the game takes all others, so a seeded run draws
// the same numbers in the same order.
class GameRandom : public rules::RandomSource {
  public:
    int range(int minInclusive, int maxExclusive) override {
        return platform::Random::range(minInclusive, maxExclusive);
    }
};
