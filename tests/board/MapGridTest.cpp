// Board layout, cell positions and the touch conversion.
#include <gtest/gtest.h>

#include "board/Map.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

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
    void TearDown() override { platform::Engine::initForTests(); }
    platform::Camera* camera = nullptr;
    platform::GameObject* board = nullptr;
    Map* map = nullptr;
};

TEST_F(MapGrid, LayoutOfTheStandardScreen) {
    EXPECT_EQ(Map::MAP_WIDTH, 568);
    EXPECT_EQ(Map::MAP_HEIGHT, 320);
    // 17 x 9 cell steps between the ring's centres in (568 - 8) x (320 - 48 - 8): 32 and 29.
    EXPECT_EQ(Map::CELL_WIDTH, 29);
    EXPECT_EQ(Map::CELL_HEIGHT, 29);
    EXPECT_FALSE(Map::TURNED);
    EXPECT_EQ(Map::MIN_X, -261);
    EXPECT_EQ(Map::MIN_Y, -155);
    EXPECT_EQ(map->POS[1][1], platform::Vector3(-218, -126, 0.1f));
    EXPECT_TRUE(platform::Log::contains("Cell_height : 29"));
    EXPECT_TRUE(platform::Log::contains("Cell_width : 29"));
    EXPECT_TRUE(platform::Log::contains("board grid laid out"));
}

TEST_F(MapGrid, EveryCellStartsEmptyAndPositionsFollowTheLayout) {
    int playable = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 18; ++c) {
            EXPECT_EQ(map->MAP[r][c], -1);
            EXPECT_EQ(map->MAP_FROZEN[r][c], -1);
            EXPECT_EQ(map->MAP_PIECES[r][c], nullptr);
            const platform::Vector3 expected(static_cast<float>(Map::MIN_X + 29 * c + 14),
                                             static_cast<float>(Map::MIN_Y + 29 * r),
                                             static_cast<float>(r) / 10.0f);
            EXPECT_EQ(map->POS[r][c], expected) << r << "," << c;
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
        float px, py;
        int r, c;
    };
    // 720 pixels span 320 world units: 2.25 pixels per unit; the screen centre is world (0, 0).
    const Case cases[] = {
        {640, 360, 5, 9},  // centre: x 0 is in column 9, y 0 is row 5 (centre -2)
        {640 + (-218) * 2.25f, 360 + (-126) * 2.25f, 1, 1},              // centre of cell (1, 1)
        {640 + (-218 + 14) * 2.25f, 360 + (-126 + 14) * 2.25f, 1, 1},    // near its upper right corner
        {640 + (-218 + 15) * 2.25f, 360 + (-126) * 2.25f, 1, 2},
        {640 + (-218) * 2.25f, 360 + (-126 + 15) * 2.25f, 2, 1},
        {0, 0, 0, 0},  // lower-left screen corner: the ring corner
    };
    for (const Case& k : cases) {
        const Vec2 cell = Map::cellFromTouch(k.px, k.py, 1280, 720);
        EXPECT_EQ(cell.R, k.r) << k.px << "," << k.py;
        EXPECT_EQ(cell.C, k.c) << k.px << "," << k.py;
    }
    // A zero-height screen gives no cell rather than a division by zero.
    const Vec2 none = Map::cellFromTouch(10, 10, 0, 0);
    EXPECT_FALSE(map->isPlayable(none));
}

TEST_F(MapGrid, ScreenCentreIsTheWorldOrigin) {
    const platform::Vector3 vp = camera->worldToViewport(platform::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(vp.x, 0.5f);
    EXPECT_FLOAT_EQ(vp.y, 0.5f);
}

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
        int cell;
    };
    const Case cases[] = {{1280, 720, false, 29}, {1920, 1080, false, 29}, {844, 390, false, 29},
                          {1024, 768, false, 24},  {390, 844, true, 15},    {360, 800, true, 14},
                          {720, 1280, true, 15},   {768, 1024, true, 15}};
    for (const Case& k : cases) {
        platform::Input::setScreenSize(k.w, k.h);
        map->LMap(10, 18);
        const std::string what = std::to_string(k.w) + "x" + std::to_string(k.h);
        EXPECT_EQ(Map::TURNED, k.turned) << what;
        EXPECT_EQ(Map::CELL_WIDTH, k.cell) << what;
        const float halfW = 160.0f * static_cast<float>(k.w) / static_cast<float>(k.h);
        const float pixelsPerUnit = static_cast<float>(k.h) / 320.0f;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 18; ++c) {
                const platform::Vector3 p = map->POS[r][c];
                EXPECT_GE(p.x, -halfW + 3) << what << " " << r << "," << c;
                EXPECT_LE(p.x, halfW - 3) << what << " " << r << "," << c;
                EXPECT_GE(p.y, -160 + 3) << what << " " << r << "," << c;
                EXPECT_LE(p.y, 160 - 48 - 3) << what << " " << r << "," << c;
                const Vec2 hit = Map::cellFromTouch(static_cast<float>(k.w) / 2 + p.x * pixelsPerUnit,
                                                    static_cast<float>(k.h) / 2 + p.y * pixelsPerUnit, k.w, k.h);
                EXPECT_EQ(hit.R, r) << what << " " << r << "," << c;
                EXPECT_EQ(hit.C, c) << what << " " << r << "," << c;
            }
    }
}
