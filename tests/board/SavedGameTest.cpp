// The saved-game text: its exact layout, the time save, the reader's tolerance and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "board/SavedGame.h"

using nlohmann::ordered_json;

namespace {

// A 4 × 4 grid (frame included): rows and columns 1 .. 3 are written.
struct SmallBoard {
    // Both grids get the same 4 × 4 size, since the writer puts out one text object for each and
    // the expected text lists the same nine cells in both.
    BoardGrid<int32_t> ids, frozen;
    SmallBoard() {
        // -1 marks an empty cell in both grids. Row 0 and column 0 exist in memory but do not
        // appear in the text, so index 1 here is key "1" there.
        ids.assign(4, 4, -1);
        frozen.assign(4, 4, -1);
        ids[1][1] = 5;
        ids[1][2] = 12;
        ids[2][1] = 99;
        ids[2][2] = 98;
        // The ice lies on the cell that holds tile 12, so the expected text shows "12" under
        // "map_data" and "97" under "map_frozen_data" at row 1, column 2.
        frozen[1][2] = 97;
    }
};

// The values follow the order of the written members: current_time, current_clock_time, type,
// time_wait, time_run, row, col. Whole and fractional floats are mixed on purpose of the check:
// 10.0f must come out as "10" and 7.5f as "7.5".
const std::vector<SavedGame::Spawner> kSpawners = {
    {1.5f, 0.25f, 1, 10.0f, 5.0f, 1, 2},
    {0.0f, 0.0f, 3, 7.5f, 2.0f, 2, 2},
};

// The adjacent literals join into one line without breaks. Every number is written as a quoted
// text, and the spacing counts: no space after a colon, one space after a comma, and one space
// inside each bracket of "auto_gen".
const char* const kExpected =
    R"({"map_data":{"1":{"1":"5", "2":"12", "3":"-1"}, "2":{"1":"99", "2":"98", "3":"-1"}, )"
    R"("3":{"1":"-1", "2":"-1", "3":"-1"}}, )"
    R"("map_frozen_data":{"1":{"1":"-1", "2":"97", "3":"-1"}, "2":{"1":"-1", "2":"-1", "3":"-1"}, )"
    R"("3":{"1":"-1", "2":"-1", "3":"-1"}}, )"
    R"("auto_gen":[ {"current_time":"1.5", "current_clock_time":"0.25", "type":"1", "time_wait":"10", )"
    R"("time_run":"5", "row":"1", "col":"2"}, {"current_time":"0", "current_clock_time":"0", "type":"3", )"
    R"("time_wait":"7.5", "time_run":"2", "row":"2", "col":"2"} ], "current_time":"87"})";

// Compares the whole text, so a change in member order, spacing or number format fails here even
// when the JSON still means the same.
TEST(SavedGameText, SmallBoardIsWrittenByteForByte) {
    SmallBoard b;
    EXPECT_EQ(SavedGame::write(b.ids, b.frozen, kSpawners, 87), kExpected);
}

// The space after the opening bracket and the one before the closing bracket both stay, which
// leaves two spaces between them when there are no records.
TEST(SavedGameText, NoSpawnersIsAnEmptyArrayInTheSameLayout) {
    SmallBoard b;
    const std::string text = SavedGame::write(b.ids, b.frozen, {}, 0);
    EXPECT_NE(text.find(R"("auto_gen":[  ], "current_time":"0"})"), std::string::npos) << text;
}

// Parsing and dumping must give back the same bytes. This depends on ordered_json keeping members
// in the order they were read; a sorting JSON type would move "auto_gen" to the front.
TEST(SavedGameText, GenericEmitterReproducesTheWriter) {
    SmallBoard b;
    const auto parsed = SavedGame::parse(kExpected);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(SavedGame::dump(*parsed), kExpected);
}

// A 10 × 18 grid loses its row 0 and column 0 in the text, which leaves 9 rows of 17 cells. The
// last row and column are written although they belong to the frame.
TEST(SavedGameText, FullBoardHasRowsOneToNineAndColumnsOneToSeventeen) {
    BoardGrid<int32_t> ids, frozen;
    ids.assign(10, 18, 3);
    frozen.assign(10, 18, -1);
    const auto root = SavedGame::parse(SavedGame::write(ids, frozen, {}, 12));
    ASSERT_TRUE(root);
    const ordered_json& grid = (*root)["map_data"];
    ASSERT_EQ(grid.size(), 9u);
    // Walks the members in stored order, so the keys must be in numeric order too. Sorted as
    // texts, "10" would come before "2" and the column check would fail.
    int expectRow = 1;
    for (auto it = grid.begin(); it != grid.end(); ++it, ++expectRow) {
        EXPECT_EQ(it.key(), std::to_string(expectRow));
        ASSERT_EQ(it.value().size(), 17u);
        int expectCol = 1;
        for (auto c = it.value().begin(); c != it.value().end(); ++c, ++expectCol) {
            EXPECT_EQ(c.key(), std::to_string(expectCol));
            EXPECT_TRUE(c.value().is_string());
        }
    }
    EXPECT_FALSE(grid.contains("0"));
    EXPECT_EQ(SavedGame::cell(grid, 9, 17), 3);
    EXPECT_EQ(SavedGame::cell(grid, 10, 1), 0);  // not written: reads as 0
}

TEST(SavedGameText, TimeSaveChangesOnlyTheTime) {
    const auto updated = SavedGame::withTime(kExpected, 42);
    ASSERT_TRUE(updated);
    std::string expected = kExpected;
    // Takes the tail of the text with its closing brace and replaces it by counting from the end.
    // A search from the front would meet the first spawner's "current_time" instead.
    const std::string from = R"("current_time":"87"})";
    expected.replace(expected.size() - from.size(), from.size(), R"("current_time":"42"})");
    EXPECT_EQ(*updated, expected);
    // The spawners' own "current_time" members are untouched.
    EXPECT_NE(updated->find(R"({"current_time":"1.5")"), std::string::npos);
}

// Each text gets the time 9. A board time that is already there keeps its position among the
// members, a missing one is added at the end, and a JSON number such as 4 turns into the quoted
// text "9".
TEST(SavedGameText, TimeSaveOfTextsInAnotherLayout) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // The time is not the last member: the text is rewritten in the writer's layout.
        {R"({"current_time":"5", "map_data":{}, "map_frozen_data":{}})",
         R"({"current_time":"9", "map_data":{}, "map_frozen_data":{}})"},
        {R"({ "map_data" : {} , "current_time" : "4" })", R"({"map_data":{}, "current_time":"9"})"},
        {R"({"map_data":{}, "current_time":4})", R"({"map_data":{}, "current_time":"9"})"},
        {R"({"map_data":{}})", R"({"map_data":{}, "current_time":"9"})"},
        // A spawner's own time is never taken for the board's.
        {R"({"auto_gen":[ {"current_time":"1"} ]})",
         R"({"auto_gen":[ {"current_time":"1"} ], "current_time":"9"})"},
        {R"({"a":{"current_time":"2"}})", R"({"a":{"current_time":"2"}, "current_time":"9"})"},
        // The writer's layout with a line break after it keeps everything but the value.
        {"{\"map_data\":{}, \"current_time\":\"87\"}\n", "{\"map_data\":{}, \"current_time\":\"9\"}\n"},
    };
    for (const Case& c : cases) {
        const auto out = SavedGame::withTime(c.before, 9);
        ASSERT_TRUE(out) << c.before;
        EXPECT_EQ(*out, c.after) << c.before;
    }
    // Broken text ending like a saved game is still refused.
    EXPECT_FALSE(SavedGame::withTime(R"({"map_data":{, "current_time":"87"})", 1));
    // Starts as an array and ends as an object, so matching the tail alone is not enough to accept
    // a text.
    EXPECT_FALSE(SavedGame::withTime(R"(["current_time":"87"})", 1));
}

// Covers two kinds of refusal: empty or cut-off texts that do not parse, and an array and a string
// that are valid JSON but have no members to hold a time.
TEST(SavedGameText, TimeSaveRefusesWhatIsNotAnObject) {
    for (const char* bad : {"", "{", "[1,2]", "\"text\"", "{\"map_data\":"})
        EXPECT_FALSE(SavedGame::withTime(bad, 1)) << bad;
}

TEST(SavedGameReader, RefusesTextsThatAreNoBoard) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"[ ]", "not a JSON object"},
        {R"({"map_frozen_data":{}})", "\"map_data\" is not an object"},
        {R"({"map_data":[1], "map_frozen_data":{}})", "\"map_data\" is not an object"},
        {R"({"map_data":{}, "map_frozen_data":"x"})", "\"map_frozen_data\" is not an object"},
        {R"({"map_data":{}})", "\"map_frozen_data\" is not an object"},
    };
    for (const Case& c : cases) {
        // A fresh text for each case, so a reason left by the case before cannot satisfy the
        // comparison.
        std::string why;
        EXPECT_FALSE(SavedGame::parse(c.text, &why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    // Two empty grids are enough for the reader: spawners and the time may be missing, and the
    // reason pointer may be left out.
    EXPECT_TRUE(SavedGame::parse(R"({"map_data":{}, "map_frozen_data":{}})"));
}

// The whole text must be a number: "5x" and " 5" give 0 instead of 5. One leading plus is
// accepted, but "+-5" is not. Integers accept fractions and exponents as well, so "1.75" is cut to
// 1 and "1e3" gives 1000.
TEST(SavedGameReader, NumbersAreDecimalTextsOrJsonNumbersAndAnythingElseIsZero) {
    const ordered_json node = ordered_json::parse(R"({
        "a":"5", "b":"-1", "c":12, "d":"1.75", "e":"abc", "f":"", "g":null, "h":[1], "i":"1e3",
        "j":"+7", "k":"+-5", "l":"5x", "m":" 5", "n":"99999999999", "o":"nan", "p":"inf", "q":2.5})");
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"a", 5, 5.0f}, {"b", -1, -1.0f},     {"c", 12, 12.0f}, {"d", 1, 1.75f},   {"e", 0, 0.0f},
        {"f", 0, 0.0f}, {"g", 0, 0.0f},       {"h", 0, 0.0f},   {"i", 1000, 1000}, {"j", 7, 7.0f},
        {"k", 0, 0.0f}, {"l", 0, 0.0f},       {"m", 0, 0.0f},   {"o", 0, 0.0f},    {"p", 0, 0.0f},
        {"q", 2, 2.5f}, {"missing", 0, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedGame::readInt(node, c.key), c.asInt) << c.key;
        EXPECT_EQ(SavedGame::readFloat(node, c.key), c.asFloat) << c.key;
    }
    // 99999999999 does not fit in 32 bits and is held at the largest value instead of wrapping
    // round.
    EXPECT_EQ(SavedGame::readInt(node, "n"), std::numeric_limits<int32_t>::max());
    // A node that is not an object has no members to look up and reads as 0, the same as a missing
    // key.
    EXPECT_EQ(SavedGame::readInt(ordered_json::array(), "a"), 0);
}

// The comparison is exact, without a tolerance, so the text must carry enough digits for very
// small and very large floats. NaN is written as "0", in line with the reader, which takes "nan"
// as zero.
TEST(SavedGameReader, FloatTextReadsBackToTheSameFloat) {
    for (float f : {0.0f, 0.1f, 1.5f, 87.0f, 123.456f, 1e-7f, 3.4e38f, -2.25f, 1700000000.0f}) {
        const std::string text = SavedGame::floatText(f);
        const ordered_json node = {{"v", text}};
        EXPECT_EQ(SavedGame::readFloat(node, "v"), f) << text;
    }
    EXPECT_EQ(SavedGame::floatText(std::numeric_limits<float>::quiet_NaN()), "0");
    // The text is the short form that still reads back to the same float, not the longer decimal
    // value that the float really holds.
    EXPECT_EQ(SavedGame::floatText(0.1f), "0.1");
}

TEST(SavedGameReader, SpawnerRecordsInOrderAndMissingMembersAsZero) {
    const auto root = SavedGame::parse(kExpected);
    ASSERT_TRUE(root);
    const auto list = SavedGame::spawners(*root);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].current_time, 1.5f);
    EXPECT_EQ(list[0].current_clock_time, 0.25f);
    EXPECT_EQ(list[0].type, 1);
    EXPECT_EQ(list[0].time_wait, 10.0f);
    EXPECT_EQ(list[0].time_run, 5.0f);
    EXPECT_EQ(list[0].row, 1);
    EXPECT_EQ(list[0].col, 2);
    EXPECT_EQ(list[1].type, 3);
    EXPECT_TRUE(SavedGame::hasSpawners(*root));

    // The second element is a plain number. It still yields a record with zero members, so the
    // list keeps the length of the array.
    const auto partial = ordered_json::parse(R"({"auto_gen":[ {"type":"2"}, 5 ]})");
    const auto some = SavedGame::spawners(partial);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].type, 2);
    EXPECT_EQ(some[0].time_run, 0.0f);
    EXPECT_EQ(some[1].row, 0);
    // An "auto_gen" that is not an array gives an empty list instead of an error.
    EXPECT_TRUE(SavedGame::spawners(ordered_json::parse(R"({"auto_gen":{}})")).empty());
    EXPECT_FALSE(SavedGame::hasSpawners(ordered_json::parse(R"({"auto_gen":[ ]})")));
}

}  // namespace
