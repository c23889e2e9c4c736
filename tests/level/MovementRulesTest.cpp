// The movement rules after a removal, as a table of (rules, board before, removed pair, board
// after), run through the real removal: the pair is eaten, ice next to it breaks, the rule pass
// runs one frame later and the checks 0.1 s after that.
#include <cctype>
#include <string>
#include <vector>

#include "level/BoardText.h"
#include "platform/Audio.h"
#include "rules/BoardText.h"
#include "rules/Rules.h"
#include "session/Save.h"
#include "session/SoundSystem.h"

namespace {

struct Rule {
    int direction;
    Vec2 cell1, cell2;
};

struct MoveCase {
    const char* name;
    std::vector<Rule> rules;
    std::vector<std::string> before;  // rows 8 .. 1
    Vec2 first, second;               // the removed pair
    std::vector<std::string> after;
    bool slides;  // some piece moved, so the fall-down sound plays
};

void PrintTo(const MoveCase& k, std::ostream* os) {
    *os << k.name;
}

const Vec2 kTopLeft(8, 1), kBottomRight(1, 16);
constexpr int L = Const::DIRECTION_LEFT, R = Const::DIRECTION_RIGHT, U = Const::DIRECTION_UP,
              D = Const::DIRECTION_DOWN;

// Every board keeps a takeable pair ("yy") out of the way, so no reshuffle follows the removal.
// clang-format off
const MoveCase kCases[] = {
    {"no rules leave two holes",
     {},
     {"", "", "", "", "", "aab", "ccd", "yy"},
     Vec2(3, 1), Vec2(3, 2),
     {"", "", "", "", "", "..b", "ccd", "yy"},
     false},
    {"down over the whole board drops the column above the hole, up to a stone",
     {{D, kBottomRight, kTopLeft}},
     {"....h", "....#", "....f", "....e", "....d", "....z", "....b", "yy..a..........z"},
     Vec2(3, 5), Vec2(1, 16),
     {"....h", "....#", "", "....f", "....e", "....d", "....b", "yy..a"},
     true},
    {"left with a fixed stone packs only the part of the row right of the stone",
     {{L, kTopLeft, kBottomRight}},
     {"", "", "", "", "", "abcd#fzgh.i", "", "yy.............z"},
     Vec2(3, 7), Vec2(1, 16),
     {"", "", "", "", "", "abcd#fghi", "", "yy"},
     true},
    {"a removed cell outside every rectangle moves nothing, even next to one",
     {{D, Vec2(5, 1), Vec2(8, 16)}},
     {"", "", "..c", "..b", "..z", "", "", "yy.......z"},
     Vec2(4, 3), Vec2(1, 10),
     {"", "", "..c", "..b", "", "", "", "yy"},
     false},
    {"two rules over the removed cell apply in file order",
     {{L, Vec2(4, 1), Vec2(4, 16)}, {D, Vec2(1, 3), Vec2(8, 3)}},
     {"...............z", "", "", "..g", "abzcd", "", "", "..e...........yy"},
     Vec2(4, 3), Vec2(8, 16),
     {"", "", "", "", "ab.d", "..g", "..c", "..e...........yy"},
     true},
    {"a crate packs like a tile and a fixed stone stays",
     {{R, Vec2(2, 1), Vec2(2, 16)}},
     {"z", "", "", "", "", "", "a..#bXz.c", "yy"},
     Vec2(2, 7), Vec2(8, 1),
     {"", "", "", "", "", "", "a..#.........bXc", "yy"},
     true},
    {"a segment that is already packed moves nothing",
     {{D, kBottomRight, kTopLeft}},
     {"", "", "", "", "", "", "zz", "ab.yy"},
     Vec2(2, 1), Vec2(2, 2),
     {"", "", "", "", "", "", "", "ab.yy"},
     false},
    {"a pair in one segment packs it twice, the second time without moves",
     {{L, kTopLeft, kBottomRight}},
     {"", "", "", "azbzc", "", "", "", "yy"},
     Vec2(5, 2), Vec2(5, 4),
     {"", "", "", "abc", "", "", "", "yy"},
     true},
    {"ice next to the pair breaks and its tile slides in the same pass",
     {{D, kBottomRight, kTopLeft}},
     {"...............z", "", "", "...d", "...c", "...B", "...z", "...a..........yy"},
     Vec2(2, 4), Vec2(8, 16),
     {"", "", "", "", "...d", "...c", "...b", "...a..........yy"},
     true},
    {"ice does not slide and the tiles above stop on it",
     {{D, kBottomRight, kTopLeft}},
     {".....f", ".....e", ".....z", "", ".....C", "", ".....b", ".....a.......yyz"},
     Vec2(6, 6), Vec2(1, 16),
     {"", "", ".....f", ".....e", ".....C", "", ".....b", ".....a.......yy"},
     true},
    {"overlapping rectangles: left over one, then down over the other",
     {{L, Vec2(1, 1), Vec2(4, 8)}, {D, Vec2(3, 5), Vec2(8, 10)}},
     {"", "", ".....i", ".....h", "a.b.czdef", ".....g", "", ".............yyz"},
     Vec2(4, 6), Vec2(1, 16),
     {"", "", "", ".....i", "abcdeh..f", ".....g", "", ".............yy"},
     true},
    {"up stops under a fixed stone",
     {{U, kBottomRight, kTopLeft}},
     {".............yyz", "", "", ".c", ".#", ".b", ".z", ".a"},
     Vec2(2, 2), Vec2(8, 16),
     {".............yy", "", "", ".c", ".#", ".b", ".a", ""},
     true},
};
// clang-format on

class MovementRules : public TextBoardFixture, public ::testing::WithParamInterface<MoveCase> {
  protected:
    void SetUp() override {
        TextBoardFixture::SetUp();
        platform::GameObject::create("SoundSystem")->addComponent<SoundSystem>();
    }
    void TearDown() override {
        TextBoardFixture::TearDown();
        SoundSystem::ins = nullptr;
    }
};

TEST_P(MovementRules, RemovalThenRulePass) {
    const MoveCase& k = GetParam();
    for (const Rule& r : k.rules) level().list_constraint.emplace_back(r.direction, r.cell1, r.cell2);
    layText(k.before);
    map->changeState(Map::MapState::playing);
    map->POS1 = k.first;
    map->POS2 = k.second;
    map->eat(k.first, k.second, true);
    run(0.8f);

    EXPECT_EQ(boardtext::joined(text()), boardtext::joined(boardtext::normal(k.after)));
    EXPECT_EQ(map->mapState, Map::MapState::playing);
    EXPECT_FALSE(map->isReseting);
    EXPECT_TRUE(logic->list_pos_need_update.empty());
    EXPECT_EQ(platform::Audio::lastEffect() == SoundSystem::ins->sound_fall_down, k.slides);
    // Every piece stands in the cell the grids say, drawn at that cell; empty cells hold none.
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 17; ++c) {
            SCOPED_TRACE(Vec2(r, c).Print());
            if (map->MAP[r][c] == -1) {
                EXPECT_EQ(map->MAP_PIECES[r][c], nullptr);
                continue;
            }
            TilePiece* p = map->getPieceClass(r, c);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->POS.sameCell(Vec2(r, c)));
            EXPECT_EQ(p->id, map->MAP[r][c]);
            const platform::Vector3 at = p->gameObject()->transform.position();
            EXPECT_NEAR(at.x, map->POS[r][c].x, 0.01f);
            EXPECT_NEAR(at.y, map->POS[r][c].y, 0.01f);
        }
    EXPECT_TRUE(piecesAgreeWithModel());
    // The blocker list is still exactly the fixed stones and the ice on the board.
    size_t blockers = 0;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c)
            if (map->MAP[r][c] == Const::STONE_FIXED_ID || map->MAP_FROZEN[r][c] != -1) ++blockers;
    EXPECT_EQ(level().list_block_stone_and_frozen.size(), blockers);
}

INSTANTIATE_TEST_SUITE_P(Table, MovementRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// The slides are visible: a piece that moves is still on its way one frame after the pass, while
// the grids already name its new cell, and it arrives within the slide time.
TEST_F(TextBoardFixture, PiecesSlideWhileTheGridsAreAlreadyUpdated) {
    level().list_constraint.emplace_back(D, kBottomRight, kTopLeft);
    layText({"", "", "", "", "", ".c", ".z", ".a.........yy..z"});
    platform::GameObject* moving = map->getPiece(3, 2);
    map->changeState(Map::MapState::playing);
    map->POS1 = Vec2(2, 2);
    map->POS2 = Vec2(1, 16);
    map->eat(Vec2(2, 2), Vec2(1, 16), true);
    run(0.42f);  // the removal is done; the pass runs on the next frame
    step();
    step();
    ASSERT_EQ(map->getPiece(2, 2), moving);
    EXPECT_EQ(map->MAP[2][2], 2);
    const float y = moving->transform.position().y;
    EXPECT_LT(y, map->POS[3][2].y);
    EXPECT_GT(y, map->POS[2][2].y);
    run(0.12f);
    EXPECT_NEAR(moving->transform.position().y, map->POS[2][2].y, 0.01f);
}

// The four segment ends, straight from the blocker list.
TEST(SegmentBounds, NearestBlockerOrTheRectangleEdge) {
    using rules::Cell;
    const std::vector<Cell> blockers = {Cell{3, 2}, Cell{3, 9}, Cell{3, 5}, Cell{6, 7}, Cell{1, 7}, Cell{3, 7}};
    const Cell P{3, 7}, a{1, 1}, b{8, 16};
    EXPECT_EQ(rules::boundLeft(blockers, P, a, b), 6);    // (3,5) beats (3,2)
    EXPECT_EQ(rules::boundRight(blockers, P, a, b), 8);   // (3,9)
    EXPECT_EQ(rules::boundTop(blockers, P, a, b), 5);     // (6,7)
    EXPECT_EQ(rules::boundBottom(blockers, P, a, b), 2);  // (1,7)
    // A blocker on P itself is ignored; with none on a side the rectangle's edge is the end.
    const Cell Q{4, 4};
    EXPECT_EQ(rules::boundLeft({}, Q, b, a), 1);
    EXPECT_EQ(rules::boundRight({Cell{4, 4}}, Q, b, a), 16);
    EXPECT_EQ(rules::boundTop({}, Q, Cell{2, 3}, Cell{6, 9}), 6);
    EXPECT_EQ(rules::boundBottom({}, Q, Cell{2, 3}, Cell{6, 9}), 2);
}

TEST(SegmentBounds, InBoundTakesTheCornersInEitherOrder) {
    using rules::Cell;
    EXPECT_TRUE(rules::inRectangle(Cell{4, 4}, Cell{6, 9}, Cell{2, 3}));
    EXPECT_TRUE(rules::inRectangle(Cell{2, 9}, Cell{6, 3}, Cell{2, 9}));
    EXPECT_FALSE(rules::inRectangle(Cell{1, 4}, Cell{6, 9}, Cell{2, 3}));
    EXPECT_FALSE(rules::inRectangle(Cell{4, 10}, Cell{6, 9}, Cell{2, 3}));
}

// The saved game written at the end of a removal holds the model's board as the saved-board text
// writes it, and the pieces agree with the model cell by cell.
TEST_F(TextBoardFixture, TheSavedBoardAfterARemovalIsTheModelsBoardText) {
    level().list_constraint.emplace_back(D, kBottomRight, kTopLeft);
    layText({"...............z", "", "", "...d", "...c", "...B", "...z", "...a..........yy"});
    map->changeState(Map::MapState::playing);
    map->POS1 = Vec2(2, 4);
    map->POS2 = Vec2(8, 16);
    map->eat(Vec2(2, 4), Vec2(8, 16), true);
    run(0.8f);
    ASSERT_EQ(map->MAP[2][4], 1);  // the freed b slid down
    const std::string saved = Save::getMapData();
    const std::string model = rules::BoardText::write(map->game.board);
    // The model's text is the saved game's up to its closing brace, where the spawners follow.
    ASSERT_GT(saved.size(), model.size());
    EXPECT_EQ(saved.substr(0, model.size() - 1), model.substr(0, model.size() - 1));
    const std::optional<rules::Board> read = rules::BoardText::read(saved, 10, 18);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == map->game.board);
    EXPECT_TRUE(piecesAgreeWithModel());
}

// A level file whose rectangle reaches past the grid packs within the grid and never reads or
// writes outside it.
TEST_F(TextBoardFixture, RectanglesPastTheGridStayOnTheBoard) {
    level().list_constraint.emplace_back(D, Vec2(-40, 4), Vec2(200, 4));
    level().list_constraint.emplace_back(L, Vec2(3, -9), Vec2(3, 99));
    layText({"...c", "", "", "", "", "..azb", "", "yy...........z"});
    map->changeState(Map::MapState::playing);
    map->POS1 = Vec2(3, 4);
    map->POS2 = Vec2(1, 14);
    map->eat(Vec2(3, 4), Vec2(1, 14), true);
    run(0.8f);
    // Down packs column 4 onto the ring row 0; left packs row 3 onto the ring column 0.
    EXPECT_EQ(map->MAP[0][4], 2);
    EXPECT_EQ(map->MAP[8][4], -1);
    EXPECT_EQ(map->MAP[3][0], 0);
    EXPECT_EQ(map->MAP[3][1], 1);
    EXPECT_EQ(map->MAP[3][5], -1);
}

}  // namespace
