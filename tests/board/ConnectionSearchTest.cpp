// The connection search: the shapes and their order on small fixtures, and agreement with an
// independent breadth-first search on thousands of random boards.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/ConnectionOracle.h"
#include "board/Map.h"
#include "platform/Log.h"
#include "common/Const.h"
#include "rules/Search.h"

namespace {

// These tests set tile codes in a bare Map's grid, ask checkPaire whether two cells can be joined,
// and read the line it recorded from LPath and keyLPath. The small fixtures fix which line is
// chosen when several exist; the random boards compare the yes or no answer with ConnectionOracle
// and check each recorded line step by step. No pieces or engine objects are made, so the grid
// alone decides. The grid is 10 by 18 with tiles in rows 1 to 8 and columns 1 to 16; the outer
// ring stays empty, and -1 means empty.
class ConnectionSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        map.LMap(10, 18);
    }
    void put(int r, int c, int code = 1) { map.MAP[r][c] = code; }
    // Fills every playable cell with a tile.
    void fillAll(int code = 7) {
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c) put(r, c, code);
    }
    void clearCell(int r, int c) { map.MAP[r][c] = -1; }
    std::vector<std::pair<int, int>> path() const {
        std::vector<std::pair<int, int>> out;
        for (const Vec2& v : map.LPath) out.emplace_back(v.R, v.C);
        return out;
    }
    // Both lists are emptied first, so what path() returns comes from this search alone, and a
    // refused pair can be checked for having left nothing behind. The order of a and b matters:
    // the line runs from a to b, and the choice of corner can depend on it.
    bool connect(Vec2 a, Vec2 b) {
        map.LPath.clear();
        map.keyLPath.clear();
        return map.checkPaire(a, b, true);
    }
    Map map;
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(ConnectionSearch, LThroughTheCornerInTheFirstRow) {
    fillAll();
    // With the rest of the board full, these four cells are the sole way out: along row 2 to the
    // corner (2,5), then up column 5. The other corner, (4,2), holds a tile.
    for (auto [r, c] : Cells{{2, 3}, {2, 4}, {2, 5}, {3, 5}}) clearCell(r, c);
    ASSERT_TRUE(connect(Vec2(2, 2), Vec2(4, 5)));
    EXPECT_EQ(path(), (Cells{{2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {4, 5}}));
    // The keys follow LPath cell by cell, both ends included, each written as row, underscore,
    // column.
    EXPECT_EQ(map.keyLPath, (std::vector<std::string>{"2_2", "2_3", "2_4", "2_5", "3_5", "4_5"}));
}

TEST_F(ConnectionSearch, NeighboursInOneRow) {
    fillAll();
    ASSERT_TRUE(connect(Vec2(5, 7), Vec2(5, 8)));
    // Neighbours have no empty cell between them, so the line is just its two ends, even on a full
    // board.
    EXPECT_EQ(path(), (Cells{{5, 7}, {5, 8}}));
}

TEST_F(ConnectionSearch, SameRowBlockedGoesOverTheTopBeforeTheBottom) {
    // Row 4 holds a tile between the pair; rows 3 and 5 are empty, so both U shapes exist.
    put(4, 3);
    put(4, 4);
    put(4, 5);
    ASSERT_TRUE(connect(Vec2(4, 3), Vec2(4, 5)));
    // Row numbers grow upwards, so over the top means row 5. The U through row 3 is just as long,
    // so this pins the order in which the two are tried.
    EXPECT_EQ(path(), (Cells{{4, 3}, {5, 3}, {5, 4}, {5, 5}, {4, 5}}));
}

TEST_F(ConnectionSearch, LeftUThroughTheRingColumn) {
    // Column 1 is full, which blocks the straight line, but column 2 is empty. A U to the right
    // would therefore work too, and the expected line shows that the left one through ring column
    // 0 comes first.
    for (int r = 1; r <= 8; ++r) put(r, 1);
    ASSERT_TRUE(connect(Vec2(1, 1), Vec2(8, 1)));
    Cells expected{{1, 1}};
    for (int r = 1; r <= 8; ++r) expected.emplace_back(r, 0);
    expected.emplace_back(8, 1);
    EXPECT_EQ(path(), expected);
}

TEST_F(ConnectionSearch, ZTakesTheLowestMiddleColumn) {
    // (2,2) and (5,6): both L corners blocked, middle columns 3 and 4 open, 5 blocked.
    fillAll();
    // Column 3 gives (2,3) up to (5,3) and then right; column 4 would give an equally long line
    // through (2,4) and (5,4). Column 5 fails because (2,5) keeps its tile.
    for (auto [r, c] : Cells{{2, 3}, {2, 4}, {3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 3}, {5, 4}, {5, 5}})
        clearCell(r, c);
    ASSERT_TRUE(connect(Vec2(2, 2), Vec2(5, 6)));
    EXPECT_EQ(path(), (Cells{{2, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}));
}

TEST_F(ConnectionSearch, SwappedArgumentsMayChooseTheOtherCorner) {
    // Both L corners are open; each order takes the corner in its first cell's row.
    put(2, 2);
    put(5, 6);
    ASSERT_TRUE(connect(Vec2(2, 2), Vec2(5, 6)));
    // LPath[1] is the first step after the start. Leaving along row 2 keeps R at 2, while the
    // corner (5,2) would have made it 3.
    EXPECT_EQ(map.LPath[1].R, 2);
    ASSERT_TRUE(connect(Vec2(5, 6), Vec2(2, 2)));
    EXPECT_EQ(map.LPath[1].R, 5);
}

TEST_F(ConnectionSearch, EveryKindOfBlockerBlocksAndTheRingNever) {
    struct Case {
        const char* what;
        int code;
    };
    for (const Case& k : {Case{"fixed stone", Const::STONE_FIXED_ID}, Case{"crate", Const::STONE_MOVING_ID},
                          Case{"tile", 4}}) {
        SCOPED_TRACE(k.what);
        // Each case starts from a full board again, so nothing opened for the case before can
        // offer a way round.
        fillAll();
        clearCell(3, 4);
        put(3, 4, k.code);
        clearCell(3, 3);
        clearCell(3, 5);
        // (3,2)-(3,6) in one row with the blocker at (3,4); rows 2 and 4 full, so only the ring
        // could help and it is out of reach.
        EXPECT_FALSE(connect(Vec2(3, 2), Vec2(3, 6)));
        EXPECT_TRUE(map.LPath.empty());
    }
    // An iced tile keeps its code in MAP, so it blocks like a tile.
    fillAll();
    clearCell(3, 3);
    // fillAll has put code 7 at (3,4) and the ice mark is kept apart in MAP_FROZEN. The search
    // needs to look at MAP alone to be stopped here.
    map.MAP_FROZEN[3][4] = Const::FROZEN_FIXED_ID;
    EXPECT_FALSE(map.checkPaire(Vec2(3, 2), Vec2(3, 5), false));
    // Edge tiles of the top row join over the ring row.
    fillAll();
    EXPECT_TRUE(connect(Vec2(8, 2), Vec2(8, 15)));
    // Row 8 is full between the two tiles, so the line has to step up into ring row 9 at once.
    EXPECT_EQ(map.LPath[1].R, 9);
}

TEST_F(ConnectionSearch, WithoutRecordingThePathListsStayUntouched) {
    fillAll();
    clearCell(2, 3);
    // A marker cell that no search here would record. It shows both a cleared list and an appended
    // one, for the pair that joins through (2,3) and for the pair that does not.
    map.LPath = {Vec2(9, 9)};
    map.keyLPath = {"9_9"};
    EXPECT_TRUE(map.checkPaire(Vec2(2, 2), Vec2(2, 4), false));
    EXPECT_FALSE(map.checkPaire(Vec2(5, 5), Vec2(7, 9), false));
    ASSERT_EQ(map.LPath.size(), 1u);
    EXPECT_EQ(map.keyLPath, std::vector<std::string>{"9_9"});
}

TEST_F(ConnectionSearch, MissingOrOffBoardCellsAreNeverJoined) {
    EXPECT_FALSE(map.checkPaire(std::nullopt, Vec2(1, 1), true));
    EXPECT_FALSE(map.checkPaire(Vec2(1, 1), std::nullopt, true));
    // Row -3 and column 400 lie outside the grid, so they must be refused before the grid is read
    // at those indexes.
    EXPECT_FALSE(map.checkPaire(Vec2(-3, 1), Vec2(1, 1), true));
    EXPECT_FALSE(map.checkPaire(Vec2(1, 1), Vec2(1, 400), true));
    EXPECT_FALSE(map.checkPaire(Vec2(0, 1), Vec2(1, 1), true));  // ring cells are not tiles
    EXPECT_TRUE(map.LPath.empty());
}

TEST_F(ConnectionSearch, ScansReturnTheTargetOrTheNearestBlocker) {
    put(4, 9);
    auto horizontal = [&](Vec2 a, Vec2 b) { return rules::firstBlockedColumn(map.MAP, Map::cellOf(a), Map::cellOf(b)); };
    auto vertical = [&](Vec2 a, Vec2 b) { return rules::firstBlockedRow(map.MAP, Map::cellOf(a), Map::cellOf(b)); };
    // A scan walks from the first cell towards the second and returns the first occupied column,
    // or the target's own column if nothing is in the way. A result equal to the target therefore
    // means a clear run: 9 is a blocker when aiming at 14, but success when aiming at 9.
    EXPECT_EQ(horizontal(Vec2(4, 2), Vec2(4, 14)), 9);
    EXPECT_EQ(horizontal(Vec2(4, 14), Vec2(4, 2)), 9);
    EXPECT_EQ(horizontal(Vec2(4, 2), Vec2(4, 9)), 9);
    EXPECT_EQ(horizontal(Vec2(4, 2), Vec2(4, 3)), 3);  // neighbours: clear
    EXPECT_EQ(horizontal(Vec2(4, 2), Vec2(4, 2)), 2);  // itself: clear
    EXPECT_EQ(vertical(Vec2(1, 9), Vec2(8, 9)), 4);
    EXPECT_EQ(vertical(Vec2(8, 9), Vec2(0, 9)), 4);
    // Column 3 is empty, so the scan runs from row 8 down into ring row 0, which is a valid target
    // for a scan although not for a pair.
    EXPECT_EQ(vertical(Vec2(8, 3), Vec2(0, 3)), 0);
}

// ------------------------------------------------------------------ against the oracle

// Checks that a recorded line is a valid line between a and b on the board.
::testing::AssertionResult validLine(const Map& m, const Vec2& a, const Vec2& b) {
    const auto& p = m.LPath;
    if (p.size() < 2) return ::testing::AssertionFailure() << "line of " << p.size() << " cells";
    // Direction counts: the line must start at a and end at b, so a search with swapped arguments
    // is checked with swapped arguments too.
    if (!p.front().sameCell(a) || !p.back().sameCell(b))
        return ::testing::AssertionFailure()
               << "line runs " << p.front().Print() << " to " << p.back().Print();
    std::set<std::pair<int, int>> seen;
    int segments = 1;
    int lastDr = 0, lastDc = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (!seen.insert({p[i].R, p[i].C}).second)
            return ::testing::AssertionFailure() << "cell " << p[i].Print() << " repeated";
        if (!m.MAP.inside(p[i].R, p[i].C)) return ::testing::AssertionFailure() << "off the grid";
        // The two ends are left out because they hold the tiles being joined; the cells between
        // them must be empty.
        if (i > 0 && i + 1 < p.size() && m.MAP[p[i].R][p[i].C] != -1)
            return ::testing::AssertionFailure() << "passes the occupied cell " << p[i].Print();
        if (i == 0) continue;
        const int dr = p[i].R - p[i - 1].R, dc = p[i].C - p[i - 1].C;
        if (std::abs(dr) + std::abs(dc) != 1)
            return ::testing::AssertionFailure()
                   << "jump from " << p[i - 1].Print() << " to " << p[i].Print();
        // The first step has no direction before it, hence i > 1 and a count that starts at 1. For
        // (2,2), (2,3), (3,3) the direction changes from (0,1) to (1,0) at i = 2, giving two
        // segments.
        if (i > 1 && (dr != lastDr || dc != lastDc)) ++segments;
        lastDr = dr;
        lastDc = dc;
    }
    if (segments > 3) return ::testing::AssertionFailure() << segments << " segments";
    if (m.keyLPath.size() != p.size()) return ::testing::AssertionFailure() << "keys out of step";
    for (size_t i = 0; i < p.size(); ++i)
        if (m.keyLPath[i] != p[i].key()) return ::testing::AssertionFailure() << "key " << m.keyLPath[i];
    return ::testing::AssertionSuccess();
}

TEST(ConnectionOracleAgreement, RandomBoardsOfEveryDensity) {
    platform::Log::setEcho(false);
    Map map;
    map.LMap(10, 18);
    ConnectionOracle oracle;
    // The seed is fixed, so with the same standard library a reported board number leads back to
    // the same board.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> row(1, 8), col(1, 16);
    int pairs = 0, found = 0;
    const int kBoards = 4000;
    for (int board = 0; board < kBoards; ++board) {
        // Board 0 is empty, board 10 is filled to about 0.53 and board 19 is full; then the cycle
        // repeats, giving 200 boards for each density.
        const double density = (board % 20) / 19.0;  // 0 .. 1 in 20 steps
        std::bernoulli_distribution occupied(density), stone(0.08), iced(0.1);
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c) {
                int code = -1;
                if (occupied(rng))
                    code = stone(rng) ? (rng() % 2 ? Const::STONE_FIXED_ID : Const::STONE_MOVING_ID)
                                      : static_cast<int>(rng() % 36);
                map.MAP[r][c] = code;
                // Ice is put on tile codes 0 to 35 alone. The code under it stays in MAP, which is
                // the one grid the oracle reads.
                map.MAP_FROZEN[r][c] = code >= 0 && code < 36 && iced(rng) ? Const::FROZEN_FIXED_ID : -1;
            }
        for (int k = 0; k < 12; ++k) {
            const Vec2 a(row(rng), col(rng));
            Vec2 b(row(rng), col(rng));
            // Of the 12 pairs, k = 0, 4, 8 share a row and k = 1, 5, 9 share a column. Independent
            // draws would seldom give these, and the straight and U lines need them.
            if (k % 4 == 0) b = Vec2(a.R, col(rng));  // same row
            if (k % 4 == 1) b = Vec2(row(rng), a.C);  // same column
            if (a.sameCell(b)) continue;
            // The end cells hold the two tiles.
            map.MAP[a.R][a.C] = 5;
            map.MAP[b.R][b.C] = 5;
            const bool expected = oracle.connected(map.MAP, a, b);
            // Whether a line exists cannot depend on which end it starts from, so the oracle is
            // checked against itself before it judges the search.
            ASSERT_EQ(expected, oracle.connected(map.MAP, b, a));
            map.LPath.clear();
            map.keyLPath.clear();
            const bool forward = map.checkPaire(a, b, true);
            ASSERT_EQ(forward, expected) << "board " << board << " " << a.Print() << "-" << b.Print();
            if (forward) {
                ASSERT_TRUE(validLine(map, a, b)) << "board " << board;
            } else {
                ASSERT_TRUE(map.LPath.empty());
            }
            map.LPath.clear();
            map.keyLPath.clear();
            const bool backward = map.checkPaire(b, a, true);
            ASSERT_EQ(backward, expected) << "board " << board << " " << b.Print() << "-" << a.Print();
            if (backward) {
                ASSERT_TRUE(validLine(map, b, a)) << "board " << board;
            }
            // The answer must be the same when no line is recorded.
            ASSERT_EQ(map.checkPaire(a, b, false), expected);
            ++pairs;
            found += expected ? 1 : 0;
        }
    }
    // Both answers must be well represented for the agreement to mean something.
    EXPECT_GT(found, pairs / 10);
    EXPECT_LT(found, pairs - pairs / 10);
}

}  // namespace
