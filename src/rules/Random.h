#pragma once

#include <cstdint>
#include <random>

namespace rules {

// Where the rules draw their random numbers: the deal, the shuffle and the spawners' targets
// each draw uniform integers in [minInclusive, maxExclusive), in a fixed order.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
};

// A random source of its own, from a seed: the same generator and distribution as the game's
// random stream, so the same seed gives the same draws.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}
    int range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(engine_);
    }

  private:
    std::mt19937 engine_;
};

}  // namespace rules
