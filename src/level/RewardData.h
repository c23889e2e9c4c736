#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

// One level reward: an item kind (Const::REWARD_HINT, REWARD_RANDOM, REWARD_ENERGY), how many
// items it gives, and its chance out of 60 for a level ended with 0, 1, 2 or 3 stars.
class RewardData {
  public:
    RewardData() = default;
    RewardData(int32_t type, int32_t number, int32_t probability0, int32_t probability1, int32_t probability2,
               int32_t probability3);
    // From a level file's reward object; missing or non-whole numbers read as 0.
    explicit RewardData(const nlohmann::json& node);

    // Items given for a level ended with `star` stars: draws r uniformly in 0..59 on every call,
    // then gives `number` when 0 <= star <= 3 and r < that star count's probability, else 0.
    int32_t getReward(int32_t star) const;

    int32_t type = 0;
    int32_t number = 0;
    int32_t probability0 = 0;
    int32_t probability1 = 0;
    int32_t probability2 = 0;
    int32_t probability3 = 0;
};
