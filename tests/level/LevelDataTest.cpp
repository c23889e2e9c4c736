// The level reader: value rules, the level bound and the event list, rewards, and bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "common/Const.h"
#include "session/GameStatic.h"

namespace {

// Feeds the level reader small JSON texts and checks the record it fills, then the paths a level
// number leads to and the draw behind a reward. read() puts these four times in front of the
// members under test, because a level without them does not load. Loading from resources runs
// against a temporary resource root, with the bound and the mode taken from GameStatic, so those
// tests depend on their fixture having set both. The recent log and the random generator are
// shared state, which is why tests clear the one or seed the other before relying on it.
const std::string kTimes = R"("time_dead": 90, "time_star_1": 30, "time_star_2": 50, "time_star_3": 70)";

// Adds the comma only when there are members, since a trailing comma would make the text broken
// JSON. The path "test/level" is the name the reader's warnings carry.
LevelData read(const std::string& members) {
    LevelData d;
    d.loadFromText("{" + kTimes + (members.empty() ? "" : ", " + members) + "}", "test/level");
    return d;
}

TEST(LevelReader, OnlyTheFourTimesGiveAnEmptyLevel) {
    const LevelData d = read("");
    EXPECT_FLOAT_EQ(d.time_dead, 90);
    EXPECT_FLOAT_EQ(d.time_star1, 30);
    EXPECT_FLOAT_EQ(d.time_star2, 50);
    EXPECT_FLOAT_EQ(d.time_star3, 70);
    EXPECT_TRUE(d.list_auto_gen.empty());
    EXPECT_TRUE(d.list_block_piece_fixed.empty());
    EXPECT_TRUE(d.list_block_stone_fixed.empty());
    EXPECT_TRUE(d.list_block_stone_moving.empty());
    EXPECT_TRUE(d.list_block_frozen_fixed->empty());
    EXPECT_TRUE(d.list_block_stone_and_frozen.empty());
    EXPECT_TRUE(d.list_constraint.empty());
    EXPECT_TRUE(d.list_reward.empty());
}

TEST(LevelReader, TimesAsNumbersOrNumericTexts) {
    struct Case {
        const char* json;
        float expected;
    };
    // A text counts as a number once the spaces around it are dropped, and an exponent is
    // accepted. The -3 comes through unchanged, unlike a spawner's times, which are raised to 0.
    const Case cases[] = {{R"("90")", 90}, {"90", 90}, {R"(" 12.5 ")", 12.5f}, {"1e2", 100}, {R"("-3")", -3}};
    for (const Case& k : cases) {
        LevelData d;
        d.loadFromText(std::string(R"({"time_dead": )") + k.json +
                           R"(, "time_star_1": "1", "time_star_2": 2, "time_star_3": 3.5})",
                       "p");
        EXPECT_FLOAT_EQ(d.time_dead, k.expected) << k.json;
        EXPECT_FLOAT_EQ(d.time_star3, 3.5f);
    }
}

TEST(LevelReader, WholeNumbersOfEntries) {
    struct Case {
        const char* value;
        int expected;
    };
    // Whatever is not a whole number that fits an int reads as 0, and the entry is still kept. 3.0
    // gives 3, while 3.5 is neither rounded nor cut. The largest value tells a range check from
    // plain narrowing: it is 2^64 - 1 and would narrow to -1. The -2 passes because a stone's row
    // is not checked against the board here.
    const Case cases[] = {{"3", 3},          {R"("3")", 3},
                          {"3.0", 3},        {"3.5", 0},
                          {R"("abc")", 0},   {"true", 0},
                          {"null", 0},       {"1e12", 0},
                          {"-2", -2},        {R"("7 ")", 7},
                          {"[1]", 0},        {"{}", 0},
                          {"4294967296", 0}, {"18446744073709551615", 0}};
    for (const Case& k : cases) {
        const LevelData d = read(std::string(R"("stones_fixed": [{"row": )") + k.value + R"(, "col": 4}])");
        ASSERT_EQ(d.list_block_stone_fixed.size(), 1u) << k.value;
        EXPECT_EQ(d.list_block_stone_fixed[0].R, k.expected) << k.value;
        EXPECT_EQ(d.list_block_stone_fixed[0].C, 4);
    }
    // A missing number reads as 0, landing the entry on the ring.
    const LevelData d = read(R"("piece_fixed": [{"row": 2}])");
    ASSERT_EQ(d.list_block_piece_fixed.size(), 1u);
    EXPECT_EQ(d.list_block_piece_fixed[0].row, 2);
    EXPECT_EQ(d.list_block_piece_fixed[0].col, 0);
    EXPECT_EQ(d.list_block_piece_fixed[0].id, 0);
}

TEST(LevelReader, EveryListInFileOrder) {
    const LevelData d = read(R"(
        "piece_fixed": [{"row": 1, "col": 2, "id": 7}, {"row": "3", "col": 4, "id": 8}],
        "stones_fixed": [{"row": 2, "col": 2}, {"row": 2, "col": 3}],
        "stones_moving": [{"row": 5, "col": 5}],
        "frozens_fixed": [{"row": 6, "col": 6}, {"row": 6, "col": 7}],
        "constraint": [{"direction": 4, "cell1": {"row": 1, "col": 1}, "cell2": {"row": 8, "col": 16}},
                       {"direction": "1", "cell2": {"row": 3, "col": 3}}],
        "reward": [{"type": 1, "number": 2, "probability0": 10, "probability1": 20, "probability2": 30,
                    "probability3": "60"}],
        "auto_gen": [{"type": 1, "time_gen": "5.5", "time_gen_wait": 10}, {"type": 2}],
        "something_else": 42)");
    ASSERT_EQ(d.list_block_piece_fixed.size(), 2u);
    EXPECT_EQ(d.list_block_piece_fixed[1].row, 3);
    EXPECT_EQ(d.list_block_piece_fixed[1].id, 8);
    ASSERT_EQ(d.list_block_stone_and_frozen.size(), 4u);
    // The combined list holds the fixed stones first and the ice after them, both in file order.
    const std::pair<int, int> blockers[] = {{2, 2}, {2, 3}, {6, 6}, {6, 7}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.list_block_stone_and_frozen[i].R, blockers[i].first);
        EXPECT_EQ(d.list_block_stone_and_frozen[i].C, blockers[i].second);
    }
    ASSERT_EQ(d.list_block_frozen_fixed->size(), 2u);
    ASSERT_EQ(d.list_block_stone_moving.size(), 1u);  // crates are not blockers
    ASSERT_EQ(d.list_constraint.size(), 2u);
    // The file's numbers 4 and 1 stand for down and left, and a quoted number works as well as a
    // bare one.
    EXPECT_EQ(d.list_constraint[0].direction, Const::DIRECTION_DOWN);
    EXPECT_EQ(d.list_constraint[0].cell2.C, 16);
    EXPECT_EQ(d.list_constraint[1].direction, Const::DIRECTION_LEFT);
    EXPECT_EQ(d.list_constraint[1].cell1.R, 0);  // missing corner: (0, 0)
    EXPECT_EQ(d.list_constraint[1].cell1.C, 0);
    ASSERT_EQ(d.list_reward.size(), 1u);
    EXPECT_EQ(d.list_reward[0].type, Const::REWARD_RANDOM);
    EXPECT_EQ(d.list_reward[0].probability2, 30);
    EXPECT_EQ(d.list_reward[0].probability3, 60);
    ASSERT_EQ(d.list_auto_gen.size(), 2u);
    EXPECT_EQ(d.list_auto_gen[0].type, Const::AUTO_GEN_FROZEN);
    EXPECT_FLOAT_EQ(d.list_auto_gen[0].timeRun, 5.5f);
    EXPECT_FLOAT_EQ(d.list_auto_gen[0].timeWait, 10);
    // The second spawner came without times, and a missing time reads as 0 here instead of failing
    // the load as the four level times do.
    EXPECT_FLOAT_EQ(d.list_auto_gen[1].timeRun, 0);
}

TEST(LevelReader, ValuesOutOfTheirRangesAreBoundedOrLeftOutInOneWarning) {
    platform::Log::clearRecent();
    const LevelData d = read(R"(
        "piece_fixed": [{"row": 1, "col": 1, "id": 36}, {"row": 1, "col": 2, "id": -1},
                        {"row": 1, "col": 3, "id": 35}],
        "constraint": [{"direction": 9}, {"direction": 0}, {"direction": 2}],
        "reward": [{"type": 0, "number": -1000, "probability0": -5, "probability1": 0, "probability2": 30,
                    "probability3": 200},
                   {"type": 1, "number": 1000, "probability3": 60},
                   {"type": 7, "number": 2, "probability3": 60}],
        "auto_gen": [{"type": 5, "time_gen": 5}, {"type": 1, "time_gen": -4, "time_gen_wait": -1},
                     {"type": 3, "time_gen": 1e9, "time_gen_wait": 20}])");
    // An unknown tile kind, rule direction, reward or spawner kind is left out.
    ASSERT_EQ(d.list_block_piece_fixed.size(), 1u);
    EXPECT_EQ(d.list_block_piece_fixed[0].id, 35);
    ASSERT_EQ(d.list_constraint.size(), 1u);
    EXPECT_EQ(d.list_constraint[0].direction, Const::DIRECTION_RIGHT);
    // Counts and chances are bounded: no reward takes items away or gives more than a shop pack,
    // a chance past 60 already means always.
    struct Reward {
        int type, number, p0, p1, p2, p3;
    };
    // Expected values after bounding: the counts -1000 and 1000 become 0 and 10, and the chances
    // -5 and 200 become 0 and 60. Chances not given stay 0. The third reward is gone because its
    // type 7 is unknown.
    const Reward rewards[] = {{Const::REWARD_HINT, 0, 0, 0, 30, 60}, {Const::REWARD_RANDOM, 10, 0, 0, 0, 60}};
    ASSERT_EQ(d.list_reward.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RewardData& r = d.list_reward[i];
        const Reward& e = rewards[i];
        EXPECT_EQ(r.type, e.type);
        EXPECT_EQ(r.number, e.number);
        EXPECT_EQ(r.probability0, e.p0);
        EXPECT_EQ(r.probability1, e.p1);
        EXPECT_EQ(r.probability2, e.p2);
        EXPECT_EQ(r.probability3, e.p3);
    }
    // Spawner times run from 0 to an hour.
    ASSERT_EQ(d.list_auto_gen.size(), 2u);
    // Index 0 is the type 1 spawner, since type 5 was dropped before it.
    EXPECT_FLOAT_EQ(d.list_auto_gen[0].timeWait, 0);
    EXPECT_FLOAT_EQ(d.list_auto_gen[0].timeRun, 0);
    EXPECT_FLOAT_EQ(d.list_auto_gen[1].timeWait, 20);
    EXPECT_FLOAT_EQ(d.list_auto_gen[1].timeRun, 3600);
    // A won level with the reward of -1000 hints gives none, whatever the draw.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // The chance for three stars was bounded to 60, which hits on every draw, so the zero
        // comes from the bounded count.
        platform::Random::seed(seed);
        EXPECT_EQ(d.list_reward[0].getReward(3), 0);
    }
    // One warning for the file, with the count and the first values.
    std::vector<std::string> warnings;
    for (const std::string& line : platform::Log::recent())
        if (line.find("out of range") != std::string::npos) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 1u);
    // The 13 are 2 tile kinds, 2 directions, 5 in the rewards (-1000, -5, 200, 1000 and type 7)
    // and 4 in the spawners (type 5, -4, -1 and 1e9). Entries are numbered from 1 in the message.
    // Five values are spelled out, which leaves the 8 checked next.
    EXPECT_NE(warnings[0].find("test/level: 13 values out of range: piece_fixed 1 \"id\" 36 (left out)"),
              std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("; and 8 more"), std::string::npos) << warnings[0];
}

TEST(LevelReader, BlockerListRebuiltOnRequest) {
    LevelData d = read(R"("stones_fixed": [{"row": 2, "col": 2}], "frozens_fixed": [{"row": 6, "col": 6}])");
    // The flags ask for stones and ice, in that order, and each call replaces the list. The last
    // call gives 2 entries, where appending to the stone already there would give 3.
    d.loadListBlockStoneAndFrozen(false, false);
    EXPECT_TRUE(d.list_block_stone_and_frozen.empty());
    d.loadListBlockStoneAndFrozen(true, false);
    ASSERT_EQ(d.list_block_stone_and_frozen.size(), 1u);
    EXPECT_EQ(d.list_block_stone_and_frozen[0].R, 2);
    d.loadListBlockStoneAndFrozen(true, true);
    EXPECT_EQ(d.list_block_stone_and_frozen.size(), 2u);
}

TEST(LevelReader, BadTextRaisesTheLoadErrorWithPathAndReason) {
    struct Case {
        const char* what;
        std::string text;
    };
    // A time has to be present and numeric to its last character, unlike a number inside an entry,
    // which falls back to 0. A list has to be an array, and its entries have to be objects.
    const Case cases[] = {
        {"broken JSON", R"({"time_dead": 90,)"},
        {"not an object", "[1, 2]"},
        {"empty", ""},
        {"missing time", R"({"time_dead": 90, "time_star_1": 1, "time_star_2": 2})"},
        {"time as words", R"({"time_dead": "ninety", "time_star_1": 1, "time_star_2": 2, "time_star_3": 3})"},
        {"time as bool", R"({"time_dead": true, "time_star_1": 1, "time_star_2": 2, "time_star_3": 3})"},
        {"time with a tail", R"({"time_dead": "90s", "time_star_1": 1, "time_star_2": 2, "time_star_3": 3})"},
        {"entry not an object", "{" + kTimes + R"(, "stones_fixed": [3])"},
        {"list not a list", "{" + kTimes + R"(, "reward": {"type": 1})"},
    };
    for (const Case& k : cases) {
        LevelData d;
        try {
            d.loadFromText(k.text, "Level/NormalMode/level4");
            // Reached only when nothing was thrown; it records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << k.what << ": no error";
        } catch (const LevelLoadError& e) {
            EXPECT_EQ(e.path(), "Level/NormalMode/level4") << k.what;
            EXPECT_FALSE(e.reason().empty()) << k.what;
            EXPECT_NE(std::string(e.what()).find("Level/NormalMode/level4"), std::string::npos) << k.what;
        }
    }
}

// ------------------------------------------------------------------ resource paths and the bound

TEST(LevelPath, BoundEventListAndModes) {
    EXPECT_EQ(LevelData::resourcePath(29, Const::GAME_MODE_NORMAL, 29), "Level/NormalMode/level29");
    EXPECT_EQ(LevelData::resourcePath(7, Const::GAME_MODE_NORMAL, 29), "Level/NormalMode/level7");
    // 9001 is accepted although the bound is 29, while 1000 is refused below, so the bound has an
    // exception for this number.
    EXPECT_EQ(LevelData::resourcePath(9001, Const::GAME_MODE_NORMAL, 29), "Level/NormalMode/level9001");
    EXPECT_EQ(LevelData::resourcePath(3, Const::GAME_MODE_HARD1, 10), "Level/HardMode1/level3");
    EXPECT_EQ(LevelData::resourcePath(40, Const::GAME_MODE_HARD2, 40), "Level/HardMode2/level40");
    // An event number picks from a list of hard 2 levels, 6 leading to level20 and 10 to level32.
    // The bound of 10 applies to the event number, so the level it leads to may lie past it.
    EXPECT_EQ(LevelData::resourcePath(6, Const::GAME_MODE_EVENT, 10), "Level/HardMode2/level20");
    EXPECT_EQ(LevelData::resourcePath(1, Const::GAME_MODE_EVENT, 10), "Level/HardMode2/level1");
    EXPECT_EQ(LevelData::resourcePath(10, Const::GAME_MODE_EVENT, 10), "Level/HardMode2/level32");
    struct Refused {
        int level, mode, max;
    };
    // Event 11 fails even with a bound of 40, because the event list ends at 10. The other rows
    // are one past the bound, far past it, zero, negative, and modes that do not exist.
    const Refused refused[] = {{30, Const::GAME_MODE_NORMAL, 29},
                               {1000, Const::GAME_MODE_NORMAL, 29},
                               {0, Const::GAME_MODE_NORMAL, 29},
                               {-4, Const::GAME_MODE_HARD1, 10},
                               {11, Const::GAME_MODE_EVENT, 40},
                               {0, Const::GAME_MODE_EVENT, 10},
                               {3, 7, 29},
                               {3, -1, 29}};
    for (const Refused& k : refused)
        EXPECT_THROW(LevelData::resourcePath(k.level, k.mode, k.max), LevelLoadError)
            << k.level << " " << k.mode << " " << k.max;
}

// Builds a small resource tree for each test and points the reader at it. GameStatic is set again
// each time because a test may change it, as the first one does with maxLevel.
class LevelResources : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Log::clearRecent();
        savedRoot = platform::Resources::root();
        // The process id keeps test processes running at the same time out of each other's tree.
        dir = std::filesystem::temp_directory_path() / ("twinlink-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Level" / "NormalMode");
        std::filesystem::create_directories(dir / "Level" / "HardMode2");
        write("Level/NormalMode/level3.json", "{" + kTimes + R"(, "stones_fixed": [{"row": 1, "col": 1}]})");
        // This is the file event level 6 leads to. Its time_dead of 120 differs from the 90 in the
        // other files, so a test can tell which one was read.
        write("Level/HardMode2/level20.json", R"({"time_dead": "120", "time_star_1": 1, "time_star_2": 2,
                                                   "time_star_3": 3})");
        write("Level/NormalMode/level9001.json", "{" + kTimes + "}");
        platform::Resources::setRoot(dir.string());
        GameStatic::maxLevel = 29;
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    }
    void TearDown() override {
        platform::Resources::setRoot(savedRoot);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement.
    // The folders have to exist already, as a stream does not create them.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::string savedRoot;
    std::filesystem::path dir;
};

TEST_F(LevelResources, LoadsByModeAndLogsTheStart) {
    const LevelData d(3);
    EXPECT_FLOAT_EQ(d.time_dead, 90);
    EXPECT_EQ(d.list_block_stone_fixed.size(), 1u);
    EXPECT_TRUE(platform::Log::contains("level :: 3 - mode :: 0 - maxLevel :: 29"));
    EXPECT_TRUE(platform::Log::contains("currentLevel :: 3"));
    EXPECT_TRUE(platform::Log::contains("currentMode :: 0"));
    // A bound of 10 admits event 6 and also shows that 9001 loads past it.
    GameStatic::maxLevel = 10;
    const LevelData e(6, Const::GAME_MODE_EVENT);
    EXPECT_FLOAT_EQ(e.time_dead, 120);
    const LevelData t(9001, Const::GAME_MODE_NORMAL);
    EXPECT_FLOAT_EQ(t.time_star3, 70);
}

TEST_F(LevelResources, MissingResourceOrLevelPastTheBound) {
    try {
        // Level 5 is within the bound of 29, so this fails for want of a file, and the error names
        // the path that was tried.
        LevelData d(5);
        ADD_FAILURE() << "no error";
    } catch (const LevelLoadError& e) {
        EXPECT_EQ(e.path(), "Level/NormalMode/level5");
    }
    EXPECT_THROW(LevelData(30), LevelLoadError);
    // The start lines are logged only after the level number is accepted, so a refused level
    // leaves none.
    EXPECT_FALSE(platform::Log::contains("currentLevel :: 30"));
    EXPECT_THROW(LevelData(2, 9), LevelLoadError);
}

// ------------------------------------------------------------------ rewards

TEST(Reward, ChanceOutOfSixtyByStars) {
    const RewardData reward(Const::REWARD_HINT, 3, 0, 20, 40, 30);
    int given = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        // Drawing with the same seed first shows the number getReward is about to draw, so each
        // outcome can be predicted exactly.
        platform::Random::seed(seed);
        const int r = platform::Random::range(0, 60);
        platform::Random::seed(seed);
        const int n = reward.getReward(3);
        // Three stars use the last chance, 30: a draw of 29 gives all 3 hints and a draw of 30
        // gives none.
        EXPECT_EQ(n, r < 30 ? 3 : 0) << "draw " << r;
        given += n > 0;
    }
    // 30 in 60 is one half, about 300 of the 600 seeds; the wide limits leave room for the spread
    // of the draws.
    EXPECT_GT(given, 200);
    EXPECT_LT(given, 400);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        platform::Random::seed(seed);
        EXPECT_EQ(reward.getReward(0), 0);
    }
    // A draw below the chance gives the reward, so chances of 60 and more hit whatever is drawn,
    // and no seed is needed.
    const RewardData always(Const::REWARD_ENERGY, 1, 60, 61, 100, 60);
    for (int star = 0; star <= 3; ++star) EXPECT_EQ(always.getReward(star), 1);
    EXPECT_EQ(always.getReward(4), 0);
    EXPECT_EQ(always.getReward(-1), 0);
}

TEST(Reward, DrawsEvenForAnUnknownStarCount) {
    const RewardData reward(Const::REWARD_HINT, 1, 60, 60, 60, 60);
    // The first draw is thrown away and the second kept. After reseeding, getReward(9) has to use
    // up exactly one draw for the next one to match; returning early would bring the first draw
    // back and shift the random results that follow.
    platform::Random::seed(5);
    platform::Random::range(0, 60);
    const int second = platform::Random::range(0, 60);
    platform::Random::seed(5);
    EXPECT_EQ(reward.getReward(9), 0);
    EXPECT_EQ(platform::Random::range(0, 60), second);
}

}  // namespace
