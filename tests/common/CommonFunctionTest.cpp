/*
 * Checks number and time formatting, the random tip picker and a few relations between game
 * constants. Two of the formatting tests run over tables of input and expected text, so a new case
 * is a new row. The tip test draws many times from a seeded random stream and looks at the set of
 * results, while the constant tests compare ids and level lists with their limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Random.h"
#include "common/CommonFunction.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "common/StringUtils.h"
#include "common/Texts.h"

namespace {

struct DurationCase {
    int seconds;
    const char* text;
};

TEST(CommonFunctionTest, TimeFromSecondTable) {
    // Zero units are dropped, except seconds: 172860 s is 2 days, 0 hours and 1 minute, giving "2d
    // 1m 0sec". Negative input is not split into units, so -65 stays "-65sec".
    const DurationCase cases[] = {
        {0, "0sec"},
        {5, "5sec"},
        {59, "59sec"},
        {60, "1m 0sec"},
        {65, "1m 5sec"},
        {3599, "59m 59sec"},
        {3600, "1h 0sec"},
        {3661, "1h 1m 1sec"},
        {86399, "23h 59m 59sec"},
        {86400, "1d 0sec"},
        {90061, "1d 1h 1m 1sec"},
        {2 * 86400 + 60, "2d 1m 0sec"},
        {-5, "-5sec"},
        {-65, "-65sec"},
        {-90061, "-90061sec"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonFunction::getTimeFromSecond(c.seconds), c.text) << c.seconds;
    }
}

TEST(CommonFunctionTest, TimeMessageAgoEndsInSecAgo) {
    EXPECT_EQ(CommonFunction::getTimeMessageAgo(65), "1m 5sec ago");
    EXPECT_EQ(CommonFunction::getTimeMessageAgo(86400), "1d 0sec ago");
}

struct NumberCase {
    double number;
    const char* text;
};

TEST(CommonFunctionTest, NumberDotTable) {
    // The expected text is that of the rounded number, so 999999.6 gains a digit and a second
    // comma. A value that rounds to zero loses its sign, and non-finite input gives "0".
    const NumberCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {10000, "10,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {1234.5, "1,235"},  // halves round away from zero
        {2.5, "3"},
        {1234.49, "1,234"},
        {999999.6, "1,000,000"},
        {-1234567, "-1,234,567"},
        {-999.5, "-1,000"},
        {-0.4, "0"},
        {1e15, "1,000,000,000,000,000"},
        {std::nan(""), "0"},
        {INFINITY, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonFunction::getNumberDot(c.number), c.text) << c.number;
        EXPECT_EQ(StringUtils::getNumberDot(c.number), c.text) << c.number;
    }
}

TEST(StringUtilsTest, MessageHintNeverReturnsTheLastTip) {
    platform::Random::seed(1234);
    const auto& tips = StringUtils::message_text_hint;
    std::set<std::string> seen;
    // There must be enough draws for every allowed tip to turn up, or the size check below fails.
    for (int i = 0; i < 400; ++i) seen.insert(StringUtils::getMessageHint());
    EXPECT_EQ(seen.count(Texts::get(tips.back())), 0u);  // the tips are text keys
    EXPECT_EQ(seen.size(), tips.size() - 1);  // every other tip does come up
}

TEST(ConstTest, SpecialCellIdsLieAboveTheTileKinds) {
    for (int id :
         {Const::STONE_FIXED_ID, Const::STONE_MOVING_ID, Const::FROZEN_FIXED_ID, Const::FROZEN_MOVING_ID}) {
        EXPECT_GE(id, GameConfig::total_tile_kind);
    }
}

TEST(GameConfigTest, EventLevelsNameExistingHardTwoLevels) {
    EXPECT_EQ(static_cast<int>(GameConfig::list_level_event.size()), GameConfig::num_level_event);
    for (int level : GameConfig::list_level_event) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, GameConfig::num_level_hard2);
    }
}

}  // namespace
