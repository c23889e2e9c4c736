// The daily challenge's boards, dealt exactly as the game deals them (the date's level and seed, the
// seed applied at the deal), are won by the level checker's bot for a season of dates, and are
// proven clearable for every date of a year.
#include <gtest/gtest.h>

#include <string>

#include "LevelCheck.h"
#include "common/Const.h"
#include "session/DailyChallenge.h"
#include "session/GameStatic.h"

namespace {

TEST(DailyBoards, TheBotWinsEveryDailyBoardOfASeason) {
    levelcheck::PlayOptions smart;
    smart.bot = levelcheck::Bot::smart;
    const DailyChallenge::Day first = DailyChallenge::dayOf(2027, 1, 1);
    int won = 0;
    for (DailyChallenge::Day d = first; d < first + 92; ++d) {
        const uint32_t seed = DailyChallenge::seedFor(d);
        GameStatic::dealSeed = seed;
        const levelcheck::GameResult g =
            levelcheck::playLevel({Const::GAME_MODE_NORMAL, DailyChallenge::levelFor(d)}, seed, smart);
        EXPECT_EQ(g.outcome, levelcheck::Outcome::won)
            << DailyChallenge::dateText(d) << " level " << DailyChallenge::levelFor(d) << ": "
            << levelcheck::outcomeName(g.outcome) << " " << g.problem;
        if (g.outcome == levelcheck::Outcome::won) ++won;
    }
    GameStatic::dealSeed.reset();
    EXPECT_EQ(won, 92);
}

// Every daily board of a year is dealt proven clearable: the board the game shows on that date has
// an order of pairs that clears it on the running game.
TEST(DailyBoards, EveryDailyBoardOfAYearIsProvenClearable) {
    const DailyChallenge::Day first = DailyChallenge::dayOf(2027, 1, 1);
    const DailyChallenge::Day end = DailyChallenge::dayOf(2028, 1, 1);
    int proven = 0;
    for (DailyChallenge::Day d = first; d < end; ++d) {
        const uint32_t seed = DailyChallenge::seedFor(d);
        GameStatic::dealSeed = seed;
        const levelcheck::GameResult g = levelcheck::dealLevel({Const::GAME_MODE_NORMAL, DailyChallenge::levelFor(d)}, seed);
        EXPECT_EQ(g.boardsShown, 1) << DailyChallenge::dateText(d);
        EXPECT_EQ(g.boardsProven, g.boardsShown)
            << DailyChallenge::dateText(d) << " level " << DailyChallenge::levelFor(d) << " seed " << seed;
        if (g.boardsShown == 1 && g.boardsProven == 1) ++proven;
    }
    GameStatic::dealSeed.reset();
    EXPECT_EQ(proven, 365);
}

}  // namespace
