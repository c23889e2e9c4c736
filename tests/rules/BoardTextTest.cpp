// The saved board's text: written and read back it is the same board; a cell the text does not
// hold is empty; a text that is no board is refused with its reason; a kind left unpaired is named.
#include <gtest/gtest.h>

#include <random>

#include "RandomBoards.h"
#include "rules/BoardText.h"

namespace {

using rules::Board;
namespace BoardText = rules::BoardText;

TEST(BoardText, ReadsBackToTheSameBoard) {
    std::mt19937 rng(3u);
    for (int round = 0; round < 100; ++round) {
        // The three varying arguments repeat after 10, 8 and 15 rounds, so no combination occurs
        // twice in 100 rounds. Round 7 passes 7/9, 11 and 12.
        const Board board = rulestest::randomBoard(rng, round % 10 / 9.0, 4 + round % 8, 5 + round % 15, 36);
        std::string why;
        const auto back = BoardText::read(BoardText::write(board), board.rows(), board.cols(), &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, board) << "round " << round;
    }
}

// On a board of 3 by 4 the text covers rows 1 to 2 and columns 1 to 3: row 0 and column 0 are left
// out. An empty cell is written as -1, in the ice map too.
TEST(BoardText, WritesEveryCellAsDecimalTextWithTheFramesLastRowAndColumn) {
    Board board(3, 4);
    board.codes[1][1] = 7;
    board.codes[1][2] = rules::kCrate;
    board.ice[1][2] = rules::kIce;
    EXPECT_EQ(BoardText::write(board),
              "{\"map_data\":{\"1\":{\"1\":\"7\", \"2\":\"98\", \"3\":\"-1\"}, \"2\":{\"1\":\"-1\", \"2\":\"-1\", "
              "\"3\":\"-1\"}}, \"map_frozen_data\":{\"1\":{\"1\":\"-1\", \"2\":\"97\", \"3\":\"-1\"}, \"2\":{\"1\":"
              "\"-1\", \"2\":\"-1\", \"3\":\"-1\"}}}");
}

TEST(BoardText, ACellTheTextDoesNotHoldIsEmptyAndFreeOfIce) {
    // The text also mixes a quoted 4 with a bare 5 and carries an extra "auto_gen" key; reading
    // accepts both.
    const auto board = BoardText::read(
        R"({"map_data":{"1":{"1":"4","3":5}, "2":{"2":"4"}}, "map_frozen_data":{"1":{"3":"97"}}, "auto_gen":[ ]})", 4,
        5);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->codes[1][1], 4);
    EXPECT_EQ(board->codes[1][2], rules::kEmpty);
    EXPECT_EQ(board->codes[1][3], 5);
    EXPECT_TRUE(board->iced({1, 3}));
    EXPECT_FALSE(board->iced({1, 1}));
    EXPECT_EQ(board->codes[2][2], 4);
    EXPECT_EQ(board->codes[2][1], rules::kEmpty);
    // Kind 4 lies on two cells and is not named. Kind 5 is counted although its tile is under ice.
    EXPECT_EQ(BoardText::unpairedKinds(*board), "kind 5 has 1 tile");
}

TEST(BoardText, ATextThatIsNoBoardIsRefusedWithItsReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "unexpected end at offset 0"},
        {"[1, 2]", "not a JSON object"},
        {R"({"map_data":{}})", "\"map_frozen_data\" is not an object"},
        {R"({"map_data":"1", "map_frozen_data":{}})", "\"map_data\" is not an object"},
        {R"({"map_data":{"1":{"1":"2"}}, "map_frozen_data":{})", "',' or '}' expected at offset 49"},
        {R"({"map_data":{}, "map_frozen_data":{}} x)", "text after the value at offset 38"},
    };
    // Offsets count from 0. The fifth text is 49 characters long, so offset 49 is its end, where
    // the outer brace is still open; in the last one offset 38 is the stray x.
    for (const auto& k : cases) {
        std::string why;
        EXPECT_FALSE(BoardText::read(k.text, 4, 5, &why)) << k.text;
        EXPECT_EQ(why, k.why) << k.text;
    }
}

TEST(BoardText, NamesEveryKindLeftAnOddNumberOfTimes) {
    Board board(4, 6);
    EXPECT_EQ(BoardText::unpairedKinds(board), "");
    // Kind 0 is a real kind, here paired and so not named. The stone is not counted as a tile, and
    // kinds are named in ascending order, although the 9 lies before the 3s.
    board.codes[1][1] = board.codes[1][2] = 0;
    board.codes[1][3] = rules::kStone;
    board.codes[2][1] = 9;
    board.codes[2][2] = board.codes[2][3] = board.codes[2][4] = 3;
    EXPECT_EQ(BoardText::unpairedKinds(board), "kind 3 has 3 tiles, kind 9 has 1 tile");
}

}  // namespace
