// Stones and ice: breaking next to a removal, the blocker list kept in step, grouping, the
// dead-end test with its zoom, toast and finger, and freezing during play.
#include <set>
#include <string>
#include <vector>

#include "level/BoardText.h"
#include "platform/Audio.h"
#include "platform/SpriteRenderer.h"
#include "board/CameraController.h"
#include "session/SoundSystem.h"
#include "session/Toast.h"
#include "session/ToastManager.h"
#include "common/StringUtils.h"

namespace {

// Adds to the text board what ice needs during play: a sound system, a camera controller for the
// zoom and the finger that points at hopeless ice. Tests lay a board from text and then call the
// map directly.
class Ice : public TextBoardFixture {
  protected:
    void SetUp() override {
        // The base has to run first, as the map and the main camera used below come from it.
        TextBoardFixture::SetUp();
        platform::GameObject::create("SoundSystem")->addComponent<SoundSystem>();
        platform::GameObject* cam = platform::GameObject::find("Main Camera");
        camera = cam->addComponent<CameraController>();
        map->cameraController = camera;
        finger = platform::GameObject::create("Finger");
        // Parks the finger far outside the view. The camera test later expects the reset to bring
        // it back to this spot.
        finger->transform.setPosition({9999, 9999, 0});
        map->finger = finger;
    }
    void TearDown() override {
        TextBoardFixture::TearDown();
        // The static pointer would otherwise outlive this test's sound object and be seen by the
        // next test.
        SoundSystem::ins = nullptr;
    }
    size_t countNamed(const std::string& name) const {
        size_t n = 0;
        // Destroyed objects can still be among the children, so they are filtered out here.
        for (const auto& ch : board->children())
            if (ch->name == name && !ch->isDestroyed()) ++n;
        return n;
    }
    // Gives an empty string when there is no toast or the object lacks the component, so a missing
    // toast fails a text comparison instead of crashing.
    std::string lastToastText() const {
        platform::GameObject* t = ToastManager::lastToast();
        if (!t) return {};
        auto* toast = t->getComponent<Toast>();
        return toast ? toast->infoText : std::string();
    }
    CameraController* camera = nullptr;
    platform::GameObject* finger = nullptr;
};

TEST_F(Ice, RemovingAPairNextToTwoIcedCellsBreaksBothAheadOfThePair) {
    // The first string is row 8 and the last is row 1, and columns start at 1. Capitals are tiles
    // under ice, so A and B lie at (5, 5) and (5, 6), right above the plain pair at (4, 5) and (4,
    // 6).
    layText({"", "", "", "....AB", "....zz", "", "", "cc"});
    ASSERT_EQ(level().list_block_stone_and_frozen.size(), 2u);
    map->RemovePiece(Vec2(4, 5));
    map->RemovePiece(Vec2(4, 6));
    // Both tiles are gone before either cell's neighbours are examined. The calls then free (5, 5)
    // and (5, 6) in turn, which gives the order checked below.
    map->UpdateFrozenState(Vec2(4, 5));
    map->UpdateFrozenState(Vec2(4, 6));
    for (const Vec2& v : {Vec2(5, 5), Vec2(5, 6)}) {
        EXPECT_EQ(map->MAP_FROZEN[v.R][v.C], -1);
        EXPECT_EQ(map->getFrozen(v.R, v.C), nullptr);
        EXPECT_FALSE(map->getPieceClass(v.R, v.C)->checkIsFrozen());
    }
    EXPECT_EQ(countNamed("IceBreakParticle"), 2u);
    EXPECT_EQ(platform::Audio::lastEffect(), SoundSystem::ins->sound_ice_break);
    // Ice is recorded in several lists besides the grid. Breaking it has to clear them all, or
    // later grouping and dead-end tests would work with ice that no longer exists.
    EXPECT_TRUE(map->list_block_frozen->empty());
    EXPECT_TRUE(level().list_block_stone_and_frozen.empty());
    EXPECT_TRUE(map->list_block_frozen_normal.empty());
    EXPECT_TRUE(map->list_block_frozen_special.empty());
    // The freed cells are re-packed first; the pass appends the pair itself after them.
    ASSERT_EQ(logic->list_pos_need_update.size(), 2u);
    EXPECT_TRUE(logic->list_pos_need_update[0].sameCell(Vec2(5, 5)));
    EXPECT_TRUE(logic->list_pos_need_update[1].sameCell(Vec2(5, 6)));
    // The effect removes itself after its 2 s lifetime.
    run(2.1f);
    EXPECT_EQ(countNamed("IceBreakParticle"), 0u);
}

TEST_F(Ice, OnlyRemovalBreaksIceAndOnlyOrthogonally) {
    // The removed tile at (4, 5) has ice at (5, 4) and (5, 6), both diagonal, and at (3, 5),
    // directly below. One of three cells breaks, so two entries remain.
    layText({"", "", "", "...A.B", "....z", "....C", "", "cc"});
    map->RemovePiece(Vec2(4, 5));
    map->UpdateFrozenState(Vec2(4, 5));
    EXPECT_NE(map->MAP_FROZEN[5][4], -1);  // diagonal
    EXPECT_NE(map->MAP_FROZEN[5][6], -1);  // diagonal
    EXPECT_EQ(map->MAP_FROZEN[3][5], -1);  // below
    EXPECT_EQ(level().list_block_stone_and_frozen.size(), 2u);
}

TEST_F(Ice, RemovingIceWithoutItsOverlayStillClearsTheGridsAndList) {
    layText({"", "", "", "", "", "..A", "", "cc"});
    // Takes away the overlay object but leaves the grid entry. Removal has to cope with the null
    // overlay: the data is cleared, while particle and sound are left out.
    platform::GameObject::destroy(map->getFrozen(3, 3));
    const std::string before = platform::Audio::lastEffect();
    map->removeFrozen(3, 3, true);
    EXPECT_EQ(map->MAP_FROZEN[3][3], -1);
    EXPECT_TRUE(map->list_block_frozen->empty());
    EXPECT_EQ(countNamed("IceBreakParticle"), 0u);
    EXPECT_EQ(platform::Audio::lastEffect(), before);
    // A cell that is not in the lists changes nothing in them.
    map->removeFrozen(6, 6, true);
    map->updateDataFrozen(6, 6);
    // The entry for (3, 3) is still in this list: removeFrozen on its own does not take it out,
    // and the call for (6, 6) matched nothing.
    EXPECT_TRUE(level().list_block_stone_and_frozen.size() == 1u);
}

TEST_F(Ice, GroupingSplitsSinglesFromConnectedGroups) {
    // F and G have no iced neighbour. A and B touch vertically. C at (5, 6) and E at (4, 7) meet
    // only diagonally but belong together through D at (5, 7).
    layText({"...............A", "...............B", "", ".....CD", "......E", "", ".F.......G", "cc"});
    std::vector<std::string> singles;
    for (const Vec2& v : map->list_block_frozen_normal) singles.push_back(v.key());
    EXPECT_EQ(singles, (std::vector<std::string>{"2_2", "2_10"}));
    // Sets of sets, because neither the order of the groups nor the order within a group matters
    // here. The singles above are compared in order.
    std::set<std::set<std::string>> groups;
    for (const auto& g : map->list_block_frozen_special) {
        std::set<std::string> keys;
        for (const auto& [key, cell] : g) {
            EXPECT_EQ(key, cell.key());
            keys.insert(key);
        }
        groups.insert(keys);
    }
    EXPECT_EQ(groups, (std::set<std::set<std::string>>{{"8_16", "7_16"}, {"5_6", "5_7", "4_7"}}));
}

struct DeadEnd {
    const char* name;
    // One string per row from row 8 down to row 1: capitals are iced tiles, small letters free
    // ones, # a fixed stone, X a crate and a dot an empty cell.
    std::vector<std::string> board;
    bool over;
    std::vector<Vec2> zoomCells;  // empty: no zoom
};

// The test framework finds this by argument type and prints the name when a case fails, instead of
// the raw bytes of the struct. It has to stay in the namespace of DeadEnd for that.
void PrintTo(const DeadEnd& d, std::ostream* os) {
    *os << d.name;
}

// clang-format off
const DeadEnd kDeadEnds[] = {
    {"a single ice cell walled by stones, an empty cell and the ring",
     {"", "", "", "", "", "", "#", "A.......aa"}, true, {Vec2(1, 1)}},
    {"a group of two with only stones, empty cells and the ring around",
     {"", "", "", "", "", "", "#.#", "AB#.....aa"}, true, {Vec2(1, 1), Vec2(1, 2)}},
    {"every tile but one under ice ends at once, without zoom",
     {"", "", "", "", "", "", "Bc", "AB"}, true, {}},
    {"ice whose only free neighbour is a crate can still break",
     {"", "", "", "", "", "", "#", "AX......aa"}, false, {}},
    {"ice next to a tile can break", {"", "", "", "", "", "", "b", "A......aa"}, false, {}},
    {"a group with one breakable member can break",
     {"", "", "", "", "", "", "#.#", "ABc.....aa"}, false, {}},
    {"no ice at all", {"", "", "", "", "", "", "", "aa"}, false, {}},
};
// clang-format on

class IceDeadEnd : public Ice, public ::testing::WithParamInterface<DeadEnd> {};

TEST_P(IceDeadEnd, GameOverTest) {
    const DeadEnd& d = GetParam();
    layText(d.board);
    EXPECT_EQ(map->checkGameOver(), d.over);
    // Covers the boards that can go on and also the one that ends with a single free tile, where
    // no particular ice is to be shown.
    if (d.zoomCells.empty()) {
        EXPECT_FALSE(camera->isZoom);
        EXPECT_EQ(ToastManager::lastToast(), nullptr);
        EXPECT_NE(finger->parent(), board);
        return;
    }
    ASSERT_TRUE(camera->isZoom);
    EXPECT_FLOAT_EQ(camera->amount, 80.0f);
    EXPECT_FLOAT_EQ(camera->time, 1.3f);
    // For a group the zoom may go to any of its cells, so one match is enough.
    bool atCell = false;
    for (const Vec2& v : d.zoomCells)
        atCell = atCell || (camera->zoomTowards.x == map->POS[v.R][v.C].x &&
                            camera->zoomTowards.y == map->POS[v.R][v.C].y);
    EXPECT_TRUE(atCell);
    EXPECT_EQ(lastToastText(), StringUtils::can_not_eat_ice());
    EXPECT_EQ(finger->parent(), board);
}

// Makes one test out of every array entry, so a new case needs just a new entry above. Without
// this line the TEST_P body would not run at all.
INSTANTIATE_TEST_SUITE_P(Cases, IceDeadEnd, ::testing::ValuesIn(kDeadEnds));

TEST_F(Ice, TheZoomClosesInOnTheIceAndTheResetPutsTheCameraBack) {
    layText({"", "", "", "", "", "", "#", "A.......aa"});
    platform::GameObject* cam = platform::GameObject::find("Main Camera");
    auto* c = cam->getComponent<platform::Camera>();
    const platform::Vector3 target = map->POS[1][1];
    // Has to be measured before checkGameOver, which starts the zoom.
    const platform::Vector3 screenBefore = c->worldToScreen(target);
    ASSERT_TRUE(map->checkGameOver());
    // Slightly longer than the zoom time of 1.3 s, so the zoom has ended and cleared its own flag.
    run(1.4f);
    EXPECT_FALSE(camera->isZoom);
    EXPECT_NEAR(c->orthographicSize, 80.0f, 2.0f);
    // The ice keeps (about) its place on the screen while the view halves around it.
    const platform::Vector3 screenAfter = c->worldToScreen(target);
    EXPECT_NEAR(screenAfter.x, screenBefore.x, 8.0f);
    EXPECT_NEAR(screenAfter.y, screenBefore.y, 8.0f);
    map->resetCamera();
    // Twice the zoomed size of 80. The reset also centres the camera again and sends the finger
    // back to its parking place.
    EXPECT_FLOAT_EQ(c->orthographicSize, 160.0f);
    EXPECT_FLOAT_EQ(cam->transform.position().x, 0.0f);
    EXPECT_FLOAT_EQ(finger->transform.position().x, 9999.0f);
}

TEST_F(Ice, TheFingerPointsFromAboveNearTheBottomAndFromBelowHigherUp) {
    struct Case {
        Vec2 cell;
        float dy;
        bool flipped;
    };
    // Rows 3 and 4 lie on either side of the switch. At row 3 the finger stands 25 above the tile
    // and is flipped, at row 4 it stands 35 below and upright. The second case also shows that an
    // earlier flip is undone.
    for (const Case& k : {Case{Vec2(3, 5), 25.0f, true}, Case{Vec2(4, 5), -35.0f, false}}) {
        map->zoomToFrozenWhenGameOver(k.cell);  // no piece: the finger stays
        EXPECT_NE(finger->parent(), board);
        lay({{k.cell, 3}});
        map->zoomToFrozenWhenGameOver(k.cell);
        const platform::Vector3 tile = map->getPiece(k.cell.R, k.cell.C)->transform.localPosition;
        EXPECT_EQ(finger->parent(), board);
        EXPECT_FLOAT_EQ(finger->transform.localPosition.x, tile.x);
        EXPECT_FLOAT_EQ(finger->transform.localPosition.y, tile.y + k.dy);
        EXPECT_FLOAT_EQ(finger->transform.localPosition.z, 0.0f);
        EXPECT_EQ(finger->transform.localScale.y < 0, k.flipped);
        // Detaches the finger, so the check for a cell without a piece starts from the same
        // condition in the next pass.
        finger->setParent(nullptr);
    }
}

TEST_F(Ice, CanPutFrozenOnlyOnAFreeTile) {
    layText({"", "", "", "", "", "", "", "a#XB"});
    EXPECT_TRUE(map->canPutFrozen(Vec2(1, 1)));
    EXPECT_FALSE(map->canPutFrozen(Vec2(1, 2)));  // fixed stone
    EXPECT_FALSE(map->canPutFrozen(Vec2(1, 3)));  // crate
    EXPECT_FALSE(map->canPutFrozen(Vec2(1, 4)));  // already iced
    EXPECT_FALSE(map->canPutFrozen(Vec2(1, 5)));  // empty
    EXPECT_FALSE(map->canPutFrozen(Vec2(0, 1)));  // ring
    // Outside the grid altogether, so the range has to be tested before the cell is looked up.
    EXPECT_FALSE(map->canPutFrozen(Vec2(-3, 40)));
}

TEST_F(Ice, FreezingTheSelectedOrHintedTileDropsTheSelectionOrTheHint) {
    layText({"", "", "", "", "", "", "b..b", "a..a"});
    map->Select(Vec2(2, 1));
    ASSERT_TRUE(map->POS1.has_value());
    // A tile under ice cannot be half of a pair, so the selection has to go, and with it the tint
    // on the tile.
    map->genFrozen(Vec2(2, 1));
    EXPECT_FALSE(map->POS1.has_value());
    EXPECT_EQ(map->getPieceClass(2, 1)->picture()->color, platform::Color::white());
    EXPECT_EQ(map->MAP_FROZEN[2][1], Const::FROZEN_FIXED_ID);
    EXPECT_NE(map->getFrozen(2, 1), nullptr);
    EXPECT_EQ(platform::Audio::lastEffect(), SoundSystem::ins->sound_ice_add);
    // New ice is appended to both lists, just as a break has to clear it from both.
    EXPECT_TRUE(map->list_block_frozen->back().sameCell(Vec2(2, 1)));
    EXPECT_TRUE(level().list_block_stone_and_frozen.back().sameCell(Vec2(2, 1)));

    map->getNumberPieceCanEat();
    map->HINT_POS1 = Vec2(1, 1);
    map->HINT_POS2 = Vec2(1, 4);
    map->getPieceClass(1, 1)->Hint();
    map->getPieceClass(1, 4)->Hint();
    // Only one tile of the hinted pair is frozen, but the hint must go from both, since the pair
    // can no longer be taken.
    map->genFrozen(Vec2(1, 4));
    EXPECT_FALSE(map->getPieceClass(1, 1)->isHint);
    EXPECT_FALSE(map->getPieceClass(1, 4)->isHint);
}

}  // namespace
