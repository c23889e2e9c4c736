// The connection line display: which piece goes on which cell, the bursts, and lifetimes.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardGeometry.h"
#include "board/PathItem.h"
#include "board/PathSystem.h"
#include "platform/SpriteRenderer.h"

namespace {

// What pieces() notes of one child of the board. The default value, an empty name and not turned,
// stands for "no piece here".
struct Piece {
    std::string name;
    bool turned;
};

// Puts a PathSystem on the fixture's board and reads its output back from the scene: a test calls
// draw, then looks at the board's children that carry a PathItem, so names, positions and
// rotations are checked on the live objects.
class LineDisplay : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        PathSystem::registerTemplates();
        path = board->addComponent<PathSystem>();
        // A pointer to the map's own table, not a copy, so the map has to outlive the drawing.
        path->cellCentres = &map->POS;
    }
    // The live pieces and bursts under the board, by the cell whose centre they stand on
    // (bursts and short pieces by their exact position).
    std::vector<std::tuple<platform::Vector3, Piece>> pieces() const {
        std::vector<std::tuple<platform::Vector3, Piece>> out;
        for (const auto& ch : board->children()) {
            // Tiles are children of the board too and drop out for lack of a PathItem; a piece
            // already marked destroyed may still be listed and must not count.
            if (ch->isDestroyed() || !ch->getComponent<PathItem>()) continue;
            // The angle is compared exactly: anything other than 90 reads as not turned.
            out.emplace_back(ch->transform.position(), Piece{ch->name, ch->transform.localRotation == 90.0f});
        }
        return out;
    }
    // The piece on a cell's centre; name "" when none.
    Piece at(const Vec2& cell) const {
        const platform::Vector3 p = map->POS[cell.R][cell.C];
        // Exact equality works because a cell's piece is placed on the very coordinates held in
        // POS. A short piece halfway between two cells therefore never matches, and bursts are
        // passed over by name.
        for (const auto& [pos, piece] : pieces())
            if (piece.name != "ItemExplore" && pos.x == p.x && pos.y == p.y) return piece;
        return {};
    }
    int bursts() const {
        int n = 0;
        for (const auto& [pos, piece] : pieces()) n += piece.name == "ItemExplore";
        return n;
    }
    PathSystem* path = nullptr;
};

TEST_F(LineDisplay, NeighboursInARowGetOneShortPieceHalfwayAndTwoBursts) {
    path->draw({Vec2(3, 4), Vec2(3, 5)}, false);
    const auto all = pieces();
    // One short piece plus a burst for each of the two tiles.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(bursts(), 2);
    for (const auto& [pos, piece] : all) {
        if (piece.name == "ItemExplore") continue;
        EXPECT_EQ(piece.name, "short_line");
        EXPECT_FALSE(piece.turned);
        EXPECT_FLOAT_EQ(pos.x, (map->POS[3][4].x + map->POS[3][5].x) / 2);
        EXPECT_FLOAT_EQ(pos.y, map->POS[3][4].y);
    }
}

TEST_F(LineDisplay, NeighboursInAColumnGetATurnedShortPiece) {
    path->draw({Vec2(3, 4), Vec2(4, 4)}, false);
    bool found = false;
    for (const auto& [pos, piece] : pieces())
        if (piece.name == "short_line") {
            found = true;
            EXPECT_TRUE(piece.turned);
            EXPECT_FLOAT_EQ(pos.y, (map->POS[3][4].y + map->POS[4][4].y) / 2);
        }
    EXPECT_TRUE(found);
}

TEST_F(LineDisplay, AnLLineGetsStraightPiecesAndOneCorner) {
    // Row 2 is walked to the right, then column 5 upwards, as y grows with the row. At (2,5) the
    // neighbours are (2,4) on the left and (3,5) above, hence left_up.
    path->draw({Vec2(2, 2), Vec2(2, 3), Vec2(2, 4), Vec2(2, 5), Vec2(3, 5), Vec2(4, 5)}, false);
    EXPECT_EQ(at(Vec2(2, 3)).name, "long_line");
    EXPECT_FALSE(at(Vec2(2, 3)).turned);
    EXPECT_EQ(at(Vec2(2, 4)).name, "long_line");
    EXPECT_EQ(at(Vec2(2, 5)).name, "line_angle_left_up");
    EXPECT_EQ(at(Vec2(3, 5)).name, "long_line");
    EXPECT_TRUE(at(Vec2(3, 5)).turned);
    // The tiles themselves get only the bursts.
    EXPECT_EQ(at(Vec2(2, 2)).name, "");
    EXPECT_EQ(at(Vec2(4, 5)).name, "");
    EXPECT_EQ(bursts(), 2);
    // Four inner cells with a piece each, plus the two bursts.
    EXPECT_EQ(pieces().size(), 6u);
}

TEST_F(LineDisplay, EachCornerNamesItsTwoNeighbours) {
    struct Case {
        Vec2 prev, cur, next;
        const char* name;
    };
    // Every case bends at (5,5): row 4 lies below it and row 6 above, column 4 to the left and
    // column 6 to the right.
    const Case cases[] = {
        {Vec2(5, 4), Vec2(5, 5), Vec2(4, 5), "line_angle_left_down"},
        {Vec2(5, 4), Vec2(5, 5), Vec2(6, 5), "line_angle_left_up"},
        {Vec2(5, 6), Vec2(5, 5), Vec2(4, 5), "line_angle_right_down"},
        {Vec2(5, 6), Vec2(5, 5), Vec2(6, 5), "line_angle_right_up"},
        {Vec2(4, 5), Vec2(5, 5), Vec2(5, 6),
         "line_angle_right_down"},  // the same corner walked the other way
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All cases share one corner cell and at() returns the first match, so without a new board
        // the piece of an earlier case could be found instead.
        platform::Engine::initForTests();
        SetUp();
        path->draw({k.prev, k.cur, k.next}, false);
        EXPECT_EQ(at(k.cur).name, k.name);
        EXPECT_FALSE(at(k.cur).turned);
    }
}

TEST_F(LineDisplay, AULineThroughTheRingPutsPiecesOnRingCells) {
    // Column 0 is the ring left of the tiles: the line steps out at row 1, climbs to row 8 and
    // steps back in.
    std::vector<Vec2> line = {Vec2(1, 1), Vec2(1, 0)};
    for (int r = 2; r <= 7; ++r) line.emplace_back(r, 0);
    line.emplace_back(8, 0);
    line.emplace_back(8, 1);
    path->draw(line, false);
    EXPECT_EQ(at(Vec2(1, 0)).name, "line_angle_right_up");
    for (int r = 2; r <= 7; ++r) {
        EXPECT_EQ(at(Vec2(r, 0)).name, "long_line");
        EXPECT_TRUE(at(Vec2(r, 0)).turned);
    }
    EXPECT_EQ(at(Vec2(8, 0)).name, "line_angle_right_down");
}

TEST_F(LineDisplay, PiecesAreScaledByTheirFactorAndSpanACell) {
    path->draw({Vec2(2, 2), Vec2(2, 3), Vec2(2, 4)}, false);
    for (const auto& ch : board->children()) {
        if (ch->name != "long_line") continue;
        auto* sr = ch->getComponent<platform::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        // Without a loaded sprite the renderer's placeholder size stands in as the unscaled width.
        const float w = sr->sprite ? sr->sprite->width() : sr->placeholderSize;
        EXPECT_NEAR(ch->transform.lossyScale().x * w, BoardGeometry::CELL_WIDTH, 0.01f);
        EXPECT_GT(sr->sortingOrder, 1000);  // above the tiles and the ice
    }
}

TEST_F(LineDisplay, EverythingDisappearsHalfASecondAfterItWasCreated) {
    path->draw({Vec2(2, 2), Vec2(2, 3), Vec2(2, 4), Vec2(3, 4)}, false);
    // A long piece on (2,3), a corner on (2,4) and two bursts.
    ASSERT_EQ(pieces().size(), 4u);
    // The checks fall at 0.46 and 0.54 seconds, either side of the half second, with room for the
    // length of a frame.
    run(0.46f);
    EXPECT_EQ(pieces().size(), 4u);
    run(0.08f);
    EXPECT_TRUE(pieces().empty());
}

TEST_F(LineDisplay, FewerThanTwoCellsDrawNothing) {
    path->draw({}, false);
    path->draw({Vec2(3, 3)}, false);
    // pieces() includes bursts, so a lone cell gets no burst either.
    EXPECT_TRUE(pieces().empty());
}

TEST_F(LineDisplay, SameRowAndSameColumnPickTheNeighbourInLine) {
    const Vec2 cur(4, 4);
    // The first argument is the cell in question, the other two its candidates; the one sharing
    // its row (or column) is returned. When neither does, the answer is (-1000,-1000), which lies
    // outside any board cell.
    EXPECT_TRUE(PathSystem::getSameRow(cur, Vec2(4, 5), Vec2(3, 4)).sameCell(Vec2(4, 5)));
    EXPECT_TRUE(PathSystem::getSameRow(cur, Vec2(3, 4), Vec2(4, 3)).sameCell(Vec2(4, 3)));
    EXPECT_TRUE(PathSystem::getSameRow(cur, Vec2(3, 4), Vec2(5, 4)).sameCell(Vec2(-1000, -1000)));
    EXPECT_TRUE(PathSystem::getSameCol(cur, Vec2(4, 5), Vec2(3, 4)).sameCell(Vec2(3, 4)));
    EXPECT_TRUE(PathSystem::getSameCol(cur, Vec2(4, 5), Vec2(4, 3)).sameCell(Vec2(-1000, -1000)));
}

TEST_F(LineDisplay, APathItemWaitsUntilStarted) {
    platform::GameObject* obj = platform::GameObject::create("effect");
    auto* item = obj->addComponent<PathItem>();
    // Time passing before live() must not count towards the lifetime.
    run(1.0f);
    EXPECT_FALSE(obj->isDestroyed());
    item->live(0.1f);
    run(0.06f);
    EXPECT_FALSE(obj->isDestroyed());
    run(0.06f);
    // Looked up by name, since obj may no longer point to a living object after 0.12 seconds.
    EXPECT_EQ(platform::GameObject::find("effect"), nullptr);
}

TEST_F(LineDisplay, ATakenPairDrawsItsRecordedLine) {
    lay({{Vec2(2, 2), 5}, {Vec2(4, 5), 5}});
    // Nothing here calls draw itself: the line has to come from the second Select, through the
    // map's pathSystem.
    map->pathSystem = path;
    map->changeState(Map::MapState::playing);
    map->Select(Vec2(2, 2));
    map->Select(Vec2(4, 5));
    EXPECT_EQ(at(Vec2(2, 5)).name, "line_angle_left_up");
    EXPECT_EQ(bursts(), 2);
}

}  // namespace
