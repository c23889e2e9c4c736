// Board layout, cell positions and the touch conversion.
#include <gtest/gtest.h>

#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

// Builds a bare map without a level. The camera shows 2 * 160 = 320 world units in height, and at
// 16:9 that gives a width of 568.9, cut to 568. The layout values are static members of Map, so
// they belong to the last layout made and not to one map.
class MapGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        platform::Input::setScreenSize(1280, 720);  // 16:9
        auto* camObj = platform::GameObject::create("Main Camera");
        camera = camObj->addComponent<platform::Camera>();
        camera->orthographicSize = 160;
        board = platform::GameObject::create("Map");
        map = board->addComponent<Map>();
        map->LMap(10, 18);
    }
    // Resets the engine again so that this test's camera and board do not reach the next one.
    void TearDown() override { platform::Engine::initForTests(); }
    platform::Camera* camera = nullptr;
    platform::GameObject* board = nullptr;
    Map* map = nullptr;
};

TEST_F(MapGrid, LayoutOfTheStandardScreen) {
    EXPECT_EQ(BoardGeometry::MAP_WIDTH, 568);
    EXPECT_EQ(BoardGeometry::MAP_HEIGHT, 320);
    // 16 x 8 tiles and a ring band of 0.4 cell between the ring's middles, in (568.9 - 7) x
    // (320 - 48 - 7): 34.3 and 31.5.
    const float cell = 265.0f / 8.4f;
    EXPECT_FLOAT_EQ(BoardGeometry::CELL_WIDTH, cell);
    EXPECT_FLOAT_EQ(BoardGeometry::CELL_HEIGHT, cell);
    EXPECT_FLOAT_EQ(BoardGeometry::RING_STEP, cell * 0.7f);
    EXPECT_FALSE(BoardGeometry::TURNED);
    // Centred across; centred in the 266 units above the bottom margin, under the bar.
    EXPECT_FLOAT_EQ(BoardGeometry::MIN_X, -7.5f * cell);
    EXPECT_FLOAT_EQ(BoardGeometry::MIN_Y, (-156.5f + 108.5f) / 2 - 3.5f * cell);
    EXPECT_NEAR(map->POS[1][1].x, BoardGeometry::MIN_X, 1e-4);
    EXPECT_NEAR(map->POS[1][1].y, BoardGeometry::MIN_Y, 1e-4);
    EXPECT_FLOAT_EQ(map->POS[1][1].z, 0.1f);
    EXPECT_TRUE(platform::Log::contains("Cell_height : 31.54762"));
    EXPECT_TRUE(platform::Log::contains("Cell_width : 31.54762"));
    EXPECT_TRUE(platform::Log::contains("board grid laid out"));
}

TEST_F(MapGrid, EveryCellStartsEmptyAndPositionsFollowTheLayout) {
    int playable = 0;
    const float cell = BoardGeometry::CELL_WIDTH, ring = BoardGeometry::RING_STEP;
    // Tiles a cell apart; the ring a ring step beyond the edge tiles.
    auto along = [&](float first, int i, int n) {
        return i == 0 ? first - ring : i == n + 1 ? first + (n - 1) * cell + ring : first + (i - 1) * cell;
    };
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 18; ++c) {
            EXPECT_EQ(map->MAP[r][c], -1);
            EXPECT_EQ(map->MAP_FROZEN[r][c], -1);
            EXPECT_EQ(map->MAP_PIECES[r][c], nullptr);
            EXPECT_NEAR(map->POS[r][c].x, along(BoardGeometry::MIN_X, c, 16), 1e-3) << r << "," << c;
            EXPECT_NEAR(map->POS[r][c].y, along(BoardGeometry::MIN_Y, r, 8), 1e-3) << r << "," << c;
            EXPECT_FLOAT_EQ(map->POS[r][c].z, static_cast<float>(r) / 10.0f) << r << "," << c;
            playable += map->isPlayable(r, c) ? 1 : 0;
        }
    EXPECT_EQ(playable, 128);
    EXPECT_FALSE(map->isPlayable(0, 5));
    EXPECT_FALSE(map->isPlayable(9, 5));
    EXPECT_FALSE(map->isPlayable(4, 17));
    EXPECT_EQ(map->getPiece(-1, 3), nullptr);
    EXPECT_EQ(map->getPieceClass(40, 3), nullptr);
}

TEST_F(MapGrid, TouchConversion) {
    struct Case {
        float dx, dy;  // world units from the centre of cell (1, 1)
        int r, c;
    };
    // 720 pixels span 320 world units: 2.25 pixels per unit; the screen centre is world (0, 0).
    const float half = BoardGeometry::CELL_WIDTH / 2, ring = BoardGeometry::RING_STEP;
    const Case cases[] = {
        {0, 0, 1, 1},                          // centre of cell (1, 1)
        {half - 0.5f, half - 0.5f, 1, 1},      // near its upper right corner
        {half + 0.5f, 0, 1, 2},
        {0, half + 0.5f, 2, 1},
        {-ring, -ring, 0, 0},                  // the ring's corner
        {-half - 0.5f, 0, 1, 0},               // just off the tiles: the ring
    };
    for (const Case& k : cases) {
        const float px = 640 + (BoardGeometry::MIN_X + k.dx) * 2.25f,
                    py = 360 + (BoardGeometry::MIN_Y + k.dy) * 2.25f;
        const Vec2 cell = BoardGeometry::cellFromTouch(px, py, 1280, 720);
        EXPECT_EQ(cell.R, k.r) << k.dx << "," << k.dy;
        EXPECT_EQ(cell.C, k.c) << k.dx << "," << k.dy;
    }
    // A zero-height screen gives no cell rather than a division by zero.
    const Vec2 none = BoardGeometry::cellFromTouch(10, 10, 0, 0);
    EXPECT_FALSE(map->isPlayable(none));
}

// The touch conversion is static and is given no camera, so it relies on the screen centre being
// the world origin.
TEST_F(MapGrid, ScreenCentreIsTheWorldOrigin) {
    const platform::Vector3 vp = camera->worldToViewport(platform::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(vp.x, 0.5f);
    EXPECT_FLOAT_EQ(vp.y, 0.5f);
}

// x becomes the column and y the row, while texts and keys put the row first. Fractions are cut
// towards zero, so -3.7 gives -3 and not -4. Values beyond int stop at its limits, because a plain
// cast of such a float is undefined in C++.
TEST(Vec2Record, TextsAndTruncation) {
    EXPECT_EQ(Vec2(3, 12).Print(), "(3,12)");
    EXPECT_EQ(Vec2(3, 12).key(), "3_12");
    EXPECT_EQ(Vec2(-1, 0).key(), "-1_0");
    const Vec2 v(platform::Vector2(12.9f, -3.7f));
    EXPECT_EQ(v.R, -3);
    EXPECT_EQ(v.C, 12);
    const Vec2 huge(platform::Vector2(1e30f, -1e30f));
    EXPECT_EQ(huge.C, INT32_MAX);
    EXPECT_EQ(huge.R, INT32_MIN);
    const Vec2 empty;
    EXPECT_EQ(empty.R, 0);
    EXPECT_EQ(empty.C, 0);
}

}  // namespace

// On every screen shape the middle of the ring round the board (where a line round the edge runs)
// is on screen and below the top bar, with the line's width to spare; a tall screen turns the
// board when that gives larger cells, and a tap on any cell finds that cell.
TEST_F(MapGrid, TheRingIsOnScreenBelowTheTopBarAtEveryShape) {
    struct Case {
        int w, h;
        bool turned;
        float cell;
    };
    // Cells in world units (320 span the screen's height) with the default bar of 48 units.
    const Case cases[] = {{1280, 720, false, 31.548f}, {1920, 1080, false, 31.548f}, {844, 390, false, 31.548f},
                          {1024, 768, false, 25.589f},  {390, 844, true, 16.159f},    {360, 800, true, 16.159f},
                          {720, 1280, true, 16.159f},   {768, 1024, true, 16.159f}};
    for (const Case& k : cases) {
        platform::Input::setScreenSize(k.w, k.h);
        map->LMap(10, 18);
        const std::string what = std::to_string(k.w) + "x" + std::to_string(k.h);
        EXPECT_EQ(BoardGeometry::TURNED, k.turned) << what;
        EXPECT_NEAR(BoardGeometry::CELL_WIDTH, k.cell, 0.01f) << what;
        const float halfW = 160.0f * static_cast<float>(k.w) / static_cast<float>(k.h);
        const float pixelsPerUnit = static_cast<float>(k.h) / 320.0f;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 18; ++c) {
                const platform::Vector3 p = map->POS[r][c];
                EXPECT_GE(p.x, -halfW + 3) << what << " " << r << "," << c;
                EXPECT_LE(p.x, halfW - 3) << what << " " << r << "," << c;
                EXPECT_GE(p.y, -160 + 3) << what << " " << r << "," << c;
                EXPECT_LE(p.y, 160 - 48 - 3) << what << " " << r << "," << c;
                const Vec2 hit =
                    BoardGeometry::cellFromTouch(static_cast<float>(k.w) / 2 + p.x * pixelsPerUnit,
                                                 static_cast<float>(k.h) / 2 + p.y * pixelsPerUnit, k.w, k.h);
                EXPECT_EQ(hit.R, r) << what << " " << r << "," << c;
                EXPECT_EQ(hit.C, c) << what << " " << r << "," << c;
            }
    }
}
