/*
 * Builds a reward entry from plain values or a level file's JSON, then draws on request whether it
 * pays out at the chance for that star count.
 */
#include "level/RewardData.h"

#include <nlohmann/json.hpp>

#include "level/LevelValue.h"
#include "platform/Random.h"
#include "common/StringUtils.h"

RewardData::RewardData(int32_t type, int32_t number, int32_t probability0, int32_t probability1,
                       int32_t probability2, int32_t probability3)
    : type(type),
      number(number),
      probability0(probability0),
      probability1(probability1),
      probability2(probability2),
      probability3(probability3) {}

RewardData::RewardData(const nlohmann::json& node) {
    type = LevelValue::wholeNumber(node, StringUtils::type);
    number = LevelValue::wholeNumber(node, StringUtils::number);
    // The digit added to each key is the star count that getReward later switches on.
    probability0 = LevelValue::wholeNumber(node, StringUtils::probability + "0");
    probability1 = LevelValue::wholeNumber(node, StringUtils::probability + "1");
    probability2 = LevelValue::wholeNumber(node, StringUtils::probability + "2");
    probability3 = LevelValue::wholeNumber(node, StringUtils::probability + "3");
}

int32_t RewardData::getReward(int32_t star) const {
    // Drawn before the star count is looked at, so a count outside 0..3 still uses up one random
    // number.
    const int32_t r = platform::Random::range(0, 60);
    int32_t chance;
    switch (star) {
        case 0:
            chance = probability0;
            break;
        case 1:
            chance = probability1;
            break;
        case 2:
            chance = probability2;
            break;
        case 3:
            chance = probability3;
            break;
        default:
            return 0;
    }
    // A chance of 15 wins for r = 0..14, 15 draws of 60 or one in four; 60 always pays, 0 never
    // does.
    return r < chance ? number : 0;
}
