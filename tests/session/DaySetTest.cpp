// Sets of calendar days kept as runs: joining, runs that end on a day, the kept horizon and the
// stored text.
#include <gtest/gtest.h>

#include <string>

#include "session/DaySet.h"

namespace {

TEST(DaySet, DaysJoinIntoRunsInAnyOrder) {
    DaySet set;
    // 11 fills the gap between 10 and 12, and 13 the one between 12 and 14, so five days end as
    // one run; the second 10 changes nothing.
    for (const DaySet::Day d : {10, 12, 11, 20, 14, 13, 10}) set.add(d);
    EXPECT_EQ(set.toJson(), R"({"runs":[[10,14],[20,20]]})");
    struct Case {
        DaySet::Day day;
        bool in;
        int64_t run;
    };
    const Case cases[] = {{9, false, 0},  {10, true, 1}, {13, true, 4}, {14, true, 5},
                          {15, false, 0}, {20, true, 1}, {21, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(set.contains(c.day), c.in) << c.day;
        EXPECT_EQ(set.runEndingAt(c.day), c.run) << c.day;
        // Nothing has been dropped from this set, so days outside its runs are known too: known to
        // be absent.
        EXPECT_TRUE(set.knows(c.day));
    }
    // 15 touches the run ending at 14 and 19 touches 20, so three runs become one of 11 days.
    set.addRun(15, 19);
    EXPECT_EQ(set.toJson(), R"({"runs":[[10,20]]})");
    EXPECT_EQ(set.runEndingAt(20), 11);
}

TEST(DaySet, OnlyTheLatestRunsAreKeptAndTheDaysBeforeThemAreUnknown) {
    DaySet set;
    const int runs = static_cast<int>(DaySet::kRunsKept) + 30;
    // Steps of two keep neighbours from joining. The first 30 days, 1000 to 1058, drop out,
    // leaving 1060 as the oldest.
    for (int i = 0; i < runs; ++i) set.add(1000 + 2 * i);
    const DaySet::Day oldestKept = 1000 + 2 * 30;
    EXPECT_TRUE(set.contains(oldestKept));
    EXPECT_TRUE(set.knows(oldestKept));
    EXPECT_FALSE(set.knows(oldestKept - 1));
    EXPECT_FALSE(set.contains(1000));
    // The horizon survives the stored text.
    const auto back = DaySet::fromJson(set.toJson());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->knows(oldestKept - 1));
    EXPECT_TRUE(back->contains(1000 + 2 * (runs - 1)));
}

TEST(DaySet, StoredTextsReadBackAndBadOnesAreRefused) {
    // Unsorted, overlapping and touching runs are accepted and merged: 5-7, 6-9 and 10 become
    // 5-10.
    const auto set = DaySet::fromJson(R"({"runs":[[30,31],[5,7],[6,9],[10,10]],"known_from":3})");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->toJson(), R"({"known_from":3,"runs":[[5,10],[30,31]]})");
    for (const std::string bad :
         {"", "[1,2", "[]", R"({"runs":[[3,1]]})", R"({"runs":[[1]]})", R"({"runs":[["a","b"]]})",
          R"({"runs":[],"known_from":"x"})", R"({"runs":[[0,1e300]]})", R"({"runs":[[0,2000000000000000]]})"})
        EXPECT_FALSE(DaySet::fromJson(bad)) << bad;
}

}  // namespace
