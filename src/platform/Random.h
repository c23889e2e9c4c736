#pragma once
#include <cstdint>

namespace platform {

// The game's uniform random source; seedable (--seed) so runs are reproducible.
class Random {
public:
    static void seed(uint32_t s);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1].
    static float value();
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
};

}  // namespace platform
