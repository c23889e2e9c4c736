// The tile piece: skins and scale, drawing order, selection and hint looks, moves and names.
#include <gtest/gtest.h>

#include <cmath>

#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/TilePiece.h"
#include "board/TilePieceTemplate.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "session/Save.h"

namespace {

class PieceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        platform::Input::setScreenSize(1280, 720);
        registerTilePieceTemplates();
        platform::GameObject::create("Main Camera")->addComponent<platform::Camera>()->orthographicSize = 160;
        board = platform::GameObject::create("Map");
        map = board->addComponent<Map>();
        Map::ins = map;
        map->LMap(10, 18);
    }
    void TearDown() override {
        platform::Engine::initForTests();
        Map::ins = nullptr;
    }
    TilePiece* tile(int kind, int r, int c) {
        map->AddPiece(kind, r, c, 0);
        return map->getPieceClass(r, c);
    }
    static float pictureWidth(const TilePiece* p) {
        const auto& s = p->picture()->sprite;
        return s && s->width() > 0 ? s->width() : p->picture()->placeholderSize;
    }
    platform::GameObject* board = nullptr;
    Map* map = nullptr;
};

TEST_F(PieceTest, SkinFollowsThePackNumber) {
    struct Case {
        int pack;
        const char* picture;
        const char* plate;
        float factor;
    };
    const Case cases[] = {
        {100, "12d", "back-kawai", 1.0f},  // first-run value: 100 mod 3 = 1
        {5, "12b", "back-new", 1.0f},  // the monsters as large as the other sets
        {3, "12a", "back-default", 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pack);
        if (k.pack != 100) Save::usePack(k.pack);
        TilePiece* p = tile(12, 3, 4);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->reloadUI().value_or(""), k.picture);
        ASSERT_NE(p->back, nullptr);
        EXPECT_EQ(p->back->name, k.plate);
        EXPECT_TRUE(p->back->activeSelf());
        for (platform::GameObject* other : {p->backDefault, p->backNew, p->backKawai, p->backBox})
            if (other != p->back) {
                EXPECT_FALSE(other->activeSelf()) << other->name;
            }
        const float expected = BoardGeometry::CELL_WIDTH / pictureWidth(p) * k.factor;
        EXPECT_NEAR(p->localScale.x, expected, 1e-5);
        EXPECT_NEAR(p->localScale.y, expected, 1e-5);
        EXPECT_EQ(p->gameObject()->transform.localScale, p->localScale);
        if (p->picture()->sprite) {
            EXPECT_EQ(p->picture()->sprite->name, k.picture);
        }
        map->RemovePiece(Vec2(3, 4));
    }
}

TEST_F(PieceTest, SpecialPiecesKeepTheirLook) {
    map->AddSpecialItem(Const::STONE_MOVING_ID, 2, 2);
    map->AddSpecialItem(Const::STONE_FIXED_ID, 2, 3);
    platform::GameObject* ice = map->AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", 2, 4);
    TilePiece* crate = map->getPieceClass(2, 2);
    TilePiece* stone = map->getPieceClass(2, 3);
    ASSERT_TRUE(crate && stone && ice);
    EXPECT_EQ(crate->back, crate->backBox);
    EXPECT_TRUE(crate->backBox->activeSelf());
    EXPECT_EQ(ice->name, "frozen_2_4");
    EXPECT_EQ(stone->gameObject()->name, "piece_clone_2_3");
    EXPECT_EQ(ice->getComponent<TilePiece>()->picture()->sortingOrder, 1000);
    const float stoneScale = BoardGeometry::CELL_WIDTH / pictureWidth(stone) * 27.0f / 26.0f;
    EXPECT_NEAR(stone->localScale.x, stoneScale, 1e-5);
    for (TilePiece* p : {crate, stone, ice->getComponent<TilePiece>()}) {
        const platform::Vector3 scale = p->localScale;
        const auto sprite = p->picture()->sprite;
        EXPECT_FALSE(p->reloadUI().has_value());
        EXPECT_EQ(p->localScale, scale);
        EXPECT_EQ(p->picture()->sprite, sprite);
        EXPECT_TRUE(p->isSpecial());
    }
    ASSERT_NE(crate->picture()->sprite, nullptr);
    ASSERT_NE(stone->picture()->sprite, nullptr);
    EXPECT_EQ(crate->picture()->sprite->name, "Crate");
    EXPECT_EQ(stone->picture()->sprite->name, "stone3d");
}

TEST_F(PieceTest, DrawingOrderFromTheCell) {
    struct Case {
        int r, c, plate;
    };
    for (const Case& k : {Case{8, 1, 2}, Case{1, 16, 144}, Case{4, 5, 2 * (5 + 4 * 8)}}) {
        TilePiece* p = tile(1, k.r, k.c);
        p->setOrder();
        EXPECT_EQ(p->back->getComponent<platform::SpriteRenderer>()->sortingOrder, k.plate);
        EXPECT_EQ(p->picture()->sortingOrder, k.plate + 1);
    }
}

TEST_F(PieceTest, SelectionLookAndEffect) {
    TilePiece* p = tile(5, 4, 4);
    p->Select();
    p->Select();
    int effects = 0;
    for (const auto& child : p->gameObject()->children())
        effects += child->name == "Select" && !child->isDestroyed();
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(p->picture()->color, platform::Color(188, 255, 196, 255));
    EXPECT_EQ(p->back->getComponent<platform::SpriteRenderer>()->color, platform::Color(71, 39, 39, 200));
    p->DeSelect();
    EXPECT_EQ(p->selectPaticle, nullptr);
    EXPECT_EQ(p->picture()->color, platform::Color::white());
    p->DeSelect();  // without an effect only the tints are reset
    EXPECT_EQ(p->back->getComponent<platform::SpriteRenderer>()->color, platform::Color::white());
}

TEST_F(PieceTest, HintRepeatsUntilRemoved) {
    TilePiece* p = tile(5, 4, 4);
    platform::Engine::step(0.02f);
    p->Hint();
    EXPECT_TRUE(p->isHint);
    int pulses = 0;
    std::string last;
    for (int i = 0; i < 150; ++i) {  // 3 s: the 0.8 s pulse comes back again and again
        platform::Engine::step(0.02f);
        const std::string& now = p->animator->currentState();
        if (now == "ItemHint" && last != "ItemHint") ++pulses;
        last = now;
    }
    EXPECT_GE(pulses, 3);
    p->RemoveHint();
    EXPECT_FALSE(p->isHint);
    for (int i = 0; i < 60; ++i) platform::Engine::step(0.02f);
    EXPECT_EQ(p->animator->currentState(), "ItemDefault");
    // An inactive piece keeps its hint flag.
    p->Hint();
    p->gameObject()->setActive(false);
    p->RemoveHint();
    EXPECT_TRUE(p->isHint);
}

TEST_F(PieceTest, MoveToANewCell) {
    TilePiece* p = tile(9, 3, 3);
    platform::Engine::step(0.02f);
    p->updateInfo(Vec2(5, 3), map->POS[5][3], 0.1f);
    EXPECT_EQ(p->gameObject()->name, "piece_clone_5_3");
    EXPECT_TRUE(p->POS.sameCell(Vec2(5, 3)));
    EXPECT_EQ(p->picture()->sortingOrder, 2 * (3 + (8 - 5) * 8) + 1);
    for (int i = 0; i < 6; ++i) platform::Engine::step(0.02f);
    const platform::Vector3 at = p->gameObject()->transform.position();
    EXPECT_NEAR(at.x, map->POS[5][3].x, 1e-3);
    EXPECT_NEAR(at.y, map->POS[5][3].y, 1e-3);
}

TEST_F(PieceTest, MissingPictureShowsAPlaceholderAtCellSize) {
    TilePiece* p = tile(77, 2, 2);  // no picture "77d"
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->picture()->sprite, nullptr);
    EXPECT_TRUE(p->picture()->enabled());
    EXPECT_TRUE(std::isfinite(p->localScale.x));
    EXPECT_NEAR(p->localScale.x * p->picture()->placeholderSize, BoardGeometry::CELL_WIDTH, 1e-3);
    EXPECT_EQ(TilePiece::GetSprite("no-such-picture"), nullptr);
    EXPECT_EQ(TilePiece::GetSprite(""), nullptr);
}

TEST_F(PieceTest, PictureNames) {
    EXPECT_EQ(TilePiece::pictureName(12, 0), "12a");
    EXPECT_EQ(TilePiece::pictureName(12, 100), "12d");
    EXPECT_EQ(TilePiece::pictureName(0, 5), "0b");
    EXPECT_EQ(TilePiece::pictureName(3, -1), "3b");
}

TEST(PieceTemplates, AreRegistered) {
    registerTilePieceTemplates();
    EXPECT_TRUE(platform::Resources::hasTemplate("item"));
    EXPECT_TRUE(platform::Resources::hasTemplate("Prefab/Select"));
    for (const char* name : {"12a", "12b", "12d", "stone3d", "Crate", "IceBox", "plate_default", "plate_new",
                             "plate_kawai", "plate_box", "Select"})
        EXPECT_NE(platform::Resources::sprite(name), nullptr) << name;
}

}  // namespace
