// Taps, pairs, the timed removal, the pair count and hints.
#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

#include "board/BoardFixture.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"

namespace {

using Selection = BoardFixture;

// The tint and the stored cell must change together: the first tap sets POS1 and colours the tile,
// the second clears POS1 and brings back white. POS2 stays empty, so a tile is not paired with
// itself.
TEST_F(Selection, TappingTheSelectedTileAgainDeselectsIt) {
    lay({{Vec2(3, 3), 4}, {Vec2(6, 9), 4}});
    map->Select(Vec2(3, 3));
    ASSERT_TRUE(map->POS1.has_value());
    EXPECT_EQ(map->getPieceClass(3, 3)->picture()->color, platform::Color(188, 255, 196, 255));
    map->Select(Vec2(3, 3));
    EXPECT_FALSE(map->POS1.has_value());
    EXPECT_FALSE(map->POS2.has_value());
    EXPECT_TRUE(platform::Log::contains("DESELECT :::"));
    EXPECT_EQ(map->getPieceClass(3, 3)->picture()->color, platform::Color::white());
}

// The taps hit two kinds of stone, an iced tile, an empty cell, and cells on the frame or far
// outside the grid. Playable cells are rows 1 to 8 and columns 1 to 16, so (9,3) and (3,17) are
// just past the edge.
TEST_F(Selection, TapsThatChangeNothing) {
    lay({{Vec2(3, 3), 4},
         {Vec2(3, 4), Const::STONE_FIXED_ID},
         {Vec2(3, 5), Const::STONE_MOVING_ID},
         {Vec2(5, 5), 4}});
    // The iced tile has the same kind as the one at (3,3). In the second loop the ice must keep it
    // from becoming the partner.
    freeze(Vec2(5, 5));
    const Vec2 taps[] = {Vec2(3, 4), Vec2(3, 5),  Vec2(5, 5), Vec2(7, 7),  Vec2(0, 3),
                         Vec2(9, 3), Vec2(3, 17), Vec2(3, 0), Vec2(-5, 2), Vec2(2, 1000)};
    for (const Vec2& t : taps) {
        map->Select(t);
        EXPECT_FALSE(map->POS1.has_value()) << t.Print();
    }
    // Repeats the taps with a first tile selected. A refused tap must neither fill POS2 nor drop
    // the selection that is already there.
    map->Select(Vec2(3, 3));
    for (const Vec2& t : taps) {
        map->Select(t);
        EXPECT_FALSE(map->POS2.has_value()) << t.Print();
    }
    EXPECT_TRUE(map->POS1->sameCell(Vec2(3, 3)));
}

TEST_F(Selection, MismatchedOrUnjoinablePairsDropBothSelections) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vec2, int>> cells;
        Vec2 a, b;
    };
    // (4,4) walled in by stones cannot be joined to anything.
    std::vector<std::pair<Vec2, int>> walled = {{Vec2(4, 4), 2}, {Vec2(7, 12), 2}};
    // Stones on all four sides leave no free neighbour through which a line could leave (4,4).
    for (const Vec2& n : {Vec2(3, 4), Vec2(5, 4), Vec2(4, 3), Vec2(4, 5)})
        walled.push_back({n, Const::STONE_FIXED_ID});
    const Case cases[] = {
        {"different kinds", {{Vec2(2, 2), 1}, {Vec2(2, 3), 2}}, Vec2(2, 2), Vec2(2, 3)},
        {"same kind without a line", walled, Vec2(4, 4), Vec2(7, 12)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The test framework runs SetUp once for each test, not for each case, so the engine and
        // the board are built again here. Without it, tiles and state of the first case would
        // carry over into the second.
        platform::Engine::initForTests();
        SetUp();
        lay(k.cells);
        map->Select(k.a);
        map->Select(k.b);
        EXPECT_FALSE(map->POS1.has_value());
        EXPECT_FALSE(map->POS2.has_value());
        EXPECT_TRUE(map->LPath.empty());
        EXPECT_EQ(logic->score, 0);
        // The test does not set a state, so none shows that the failed pair did not start a
        // removal.
        EXPECT_EQ(map->mapState, Map::MapState::none);
        EXPECT_EQ(map->getPieceClass(k.a.R, k.a.C)->picture()->color, platform::Color::white());
        EXPECT_EQ(map->getPieceClass(k.b.R, k.b.C)->picture()->color, platform::Color::white());
    }
}

TEST_F(Selection, AThirdTapWhileTwoCellsAreSelectedIsIgnored) {
    lay({{Vec2(2, 2), 1}, {Vec2(2, 4), 1}, {Vec2(6, 6), 3}});
    // The two cells are set directly because a second tap through Select settles the pair at once,
    // and the state with both cells held could not be reached that way.
    map->POS1 = Vec2(2, 2);
    map->POS2 = Vec2(2, 4);
    map->Select(Vec2(6, 6));
    EXPECT_TRUE(map->POS1->sameCell(Vec2(2, 2)));
    EXPECT_TRUE(map->POS2->sameCell(Vec2(2, 4)));
}

// Follows one removal over time. The score counts at once, while the tiles stay in the grid at
// 0.36 s and are gone at 0.42 s. At 0.72 s the board is back in play with the selection and the
// line cleared.
TEST_F(Selection, AMatchedPairScoresAndLeavesTheGridsAfterFourTenths) {
    lay({{Vec2(2, 2), 6}, {Vec2(2, 5), 6}, {Vec2(6, 6), 8}, {Vec2(6, 8), 8}});
    // The state is set to playing first, so that the return from eating to playing at the end can
    // be checked.
    map->changeState(Map::MapState::playing);
    map->Select(Vec2(2, 2));
    map->Select(Vec2(2, 5));
    EXPECT_EQ(logic->score, 10);
    EXPECT_EQ(GameStatic::currentScore, 10);
    EXPECT_EQ(map->mapState, Map::MapState::eating);
    EXPECT_TRUE(map->checking_pair);
    EXPECT_EQ(map->LPath.size(), 4u);
    // Taps are refused during the removal: no second pair is taken.
    map->Select(Vec2(6, 6));
    map->Select(Vec2(6, 8));
    EXPECT_EQ(logic->score, 10);
    // Still short of 0.4 s: the code in the grid and the piece object must both be there, so that
    // they vanish together.
    run(0.36f);
    EXPECT_EQ(map->MAP[2][2], 6);
    EXPECT_NE(map->getPiece(2, 5), nullptr);
    run(0.06f);
    EXPECT_EQ(map->MAP[2][2], -1);
    EXPECT_EQ(map->MAP[2][5], -1);
    EXPECT_EQ(map->getPiece(2, 2), nullptr);
    EXPECT_EQ(map->getPiece(2, 5), nullptr);
    // The state returns to playing later than the tiles leave the grid. Between the two moments
    // the cells are already empty but the board still counts as eating.
    run(0.3f);
    EXPECT_EQ(map->mapState, Map::MapState::playing);
    EXPECT_FALSE(map->POS1.has_value());
    EXPECT_TRUE(map->LPath.empty());
    EXPECT_EQ(map->MAP[6][6], 8);
}

TEST_F(Selection, TheDisappearAnimationStartsWithTheRemoval) {
    lay({{Vec2(4, 4), 2}, {Vec2(4, 5), 2}});
    // Keeps the piece from before the match, so its animator can be asked directly without a
    // lookup in the grid.
    platform::GameObject* piece = map->getPiece(4, 4);
    step();
    map->Select(Vec2(4, 4));
    map->Select(Vec2(4, 5));
    step();
    // The state is compared as text, so this spelling must stay the same as the name the animator
    // reports.
    EXPECT_EQ(piece->getComponent<platform::Animator>()->currentState(), "ItemDissapear");
}

// ------------------------------------------------------------------ pair count

class PairCount : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        // 10 × 18 with the frame, which leaves rows 1 to 8 and columns 1 to 16 for tiles.
        map.LMap(10, 18);
    }
    Map map;
};

// The walk accepts a partner that lies in a lower row or in a column further right. For (2,5) and
// (4,3) this holds both ways: row 4 is past row 2, and column 5 is past column 3. For (2,3) and
// (4,5) it holds only from the first tile, so that pair is listed once.
TEST_F(PairCount, APairAboveAndLeftIsListedTwice) {
    struct Case {
        Vec2 a, b;
        int listed;
    };
    const Case cases[] = {
        {Vec2(2, 5), Vec2(4, 3), 2},  // b above and left of a
        {Vec2(2, 3), Vec2(4, 5), 1},  // b above and right
        {Vec2(3, 3), Vec2(3, 9), 1},  // same row
        {Vec2(2, 7), Vec2(6, 7), 1},  // same column
    };
    for (const Case& k : cases) {
        map.MAP.fill(-1);
        map.MAP[k.a.R][k.a.C] = 11;
        map.MAP[k.b.R][k.b.C] = 11;
        EXPECT_EQ(map.getNumberPieceCanEat(), k.listed) << k.a.Print() << k.b.Print();
        // This counts tiles, not pairs or list entries, so it stays 2 even when the pair is listed
        // twice.
        EXPECT_EQ(map.numberPieceRemain, 2);
        ASSERT_EQ(map.list_piece_can_eat1.size(), static_cast<size_t>(k.listed));
        EXPECT_EQ(map.list_piece_can_eat2.size(), static_cast<size_t>(k.listed));
    }
}

// Of the four filled cells the two tiles count as remaining, ice or not, and the stones do not.
// The tiles lie side by side, so the ice is what keeps them out of the lists.
TEST_F(PairCount, IcedTilesAreCountedButNeverPaired) {
    map.MAP[2][2] = 5;
    map.MAP[2][3] = 5;
    map.MAP[6][6] = Const::STONE_FIXED_ID;
    map.MAP[6][7] = Const::STONE_MOVING_ID;
    map.MAP_FROZEN[2][3] = Const::FROZEN_FIXED_ID;
    EXPECT_EQ(map.getNumberPieceCanEat(), 0);
    EXPECT_EQ(map.numberPieceRemain, 2);
    EXPECT_TRUE(map.list_piece_can_eat1.empty());
}

// Checks the count against a plain walk over all cell pairs on 300 random boards. The lists must
// match entry by entry, not just in length, so a faster search has to keep the same order and the
// double entries.
TEST_F(PairCount, MatchesTheFullDoubleWalkInOrder) {
    // A fixed seed gives the same boards on each run, so a board number in a failure message can
    // be looked at again.
    std::mt19937 rng(99);
    for (int board = 0; board < 300; ++board) {
        // The fill rises with the last digit of the board number: boards ending in 0 are empty,
        // those ending in 9 are full. Empty boards test the case without any candidate.
        std::bernoulli_distribution occupied((board % 10) / 9.0), iced(0.1);
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c) {
                // Rolls 0 to 35 give tile kinds 0 to 8, four rolls for each kind; roll 20, for
                // example, gives kind 2. Rolls 36 and 37 give 99, and 38 and 39 give 98, so about
                // one filled cell in ten is a stone.
                const int roll = static_cast<int>(rng() % 40);
                map.MAP[r][c] = !occupied(rng) ? -1 : roll < 36 ? roll % 9 : roll < 38 ? 99 : 98;
                // Ice is put on tiles alone, with a chance of one in ten. Stones and empty cells
                // keep -1.
                map.MAP_FROZEN[r][c] = Map::isTileCode(map.MAP[r][c]) && iced(rng) ? 97 : -1;
            }
        // The pair count exactly as the rules state it: every tile A, every partner B.
        std::vector<std::tuple<int, int, int, int>> expected;
        int remain = 0;
        std::optional<Vec2> lastA, lastB;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c) {
                const int code = map.MAP[r][c];
                if (!Map::isTileCode(code)) continue;
                if (map.MAP_FROZEN[r][c] == -1)
                    for (int br = 1; br <= 8; ++br)
                        for (int bc = 1; bc <= 16; ++bc)
                            if ((br > r || bc > c) && map.MAP_FROZEN[br][bc] == -1 &&
                                map.MAP[br][bc] == code) {
                                // The hint cells are noted before the line check. They therefore
                                // hold the last free pair of one kind in walking order, even when
                                // no line joins the two, and may differ from the last listed pair.
                                lastA = Vec2(r, c);
                                lastB = Vec2(br, bc);
                                if (map.checkPaire(Vec2(r, c), Vec2(br, bc), false))
                                    expected.emplace_back(r, c, br, bc);
                            }
                // Counted outside the ice check, so an iced tile remains on the board although it
                // cannot be paired.
                ++remain;
            }
        const int count = map.getNumberPieceCanEat();
        ASSERT_EQ(count, static_cast<int>(expected.size())) << "board " << board;
        EXPECT_EQ(map.numberPieceRemain, remain);
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto [r, c, br, bc] = expected[i];
            ASSERT_TRUE(map.list_piece_can_eat1[i].sameCell(Vec2(r, c)))
                << "board " << board << " entry " << i;
            ASSERT_TRUE(map.list_piece_can_eat2[i].sameCell(Vec2(br, bc)))
                << "board " << board << " entry " << i;
        }
        // Without two free tiles of one kind there is no candidate, and the hint cells must stay
        // empty.
        ASSERT_EQ(map.HINT_POS1.has_value(), lastA.has_value());
        if (lastA) {
            EXPECT_TRUE(map.HINT_POS1->sameCell(*lastA));
            EXPECT_TRUE(map.HINT_POS2->sameCell(*lastB));
        }
        // Clears the hint cells between boards. A pair left over from this board would otherwise
        // be able to fail the check on a next board that has no candidate.
        map.HINT_POS1.reset();
        map.HINT_POS2.reset();
    }
}

// ------------------------------------------------------------------ hints and selection upkeep

using Hints = BoardFixture;

TEST_F(Hints, HintLightsOneListedPair) {
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}, {Vec2(7, 7), 9}, {Vec2(7, 12), 9}});
    // The count comes before the hint because it fills the lists from which Hint takes its pair.
    ASSERT_EQ(map->getNumberPieceCanEat(), 2);
    map->Hint();
    ASSERT_TRUE(map->HINT_POS1 && map->HINT_POS2);
    // Either listed pair is a correct answer, so the test accepts both, but the two hint cells
    // must belong to the same pair.
    const bool first = map->HINT_POS1->sameCell(Vec2(2, 2)) && map->HINT_POS2->sameCell(Vec2(2, 4));
    const bool second = map->HINT_POS1->sameCell(Vec2(7, 7)) && map->HINT_POS2->sameCell(Vec2(7, 12));
    EXPECT_TRUE(first || second);
    TilePiece* a = map->getPieceClass(map->HINT_POS1->R, map->HINT_POS1->C);
    TilePiece* b = map->getPieceClass(map->HINT_POS2->R, map->HINT_POS2->C);
    EXPECT_TRUE(a->isHint);
    EXPECT_TRUE(b->isHint);
    // The next tap that selects a tile removes the hint look.
    map->Select(Vec2(7, 7));
    EXPECT_FALSE(a->isHint);
    EXPECT_FALSE(b->isHint);
}

TEST_F(Hints, TheHintedPairKeepsBeatingUntilTheHintEnds) {
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}});
    map->getNumberPieceCanEat();
    TilePiece* a = map->getPieceClass(2, 2);
    // Read before the hint starts, while the tile is at rest. Later sizes are compared with this
    // value, so the test does not depend on how large the board draws its tiles.
    const float base = a->transform().localScale.x;  // the tile's size on the board
    map->Hint();
    auto* anim = a->gameObject()->getComponent<platform::Animator>();
    ASSERT_NE(anim, nullptr);
    float largest = 0;
    run(2.0f);  // the beats go on: the third second still swells
    // Samples 50 steps of 0.02 s, one full second, and keeps the largest size. A single sample
    // could fall between two beats and miss the swelling.
    for (int i = 0; i < 50; ++i) {
        step(0.02f);
        largest = std::max(largest, a->transform().localScale.x);
    }
    EXPECT_GE(largest, 1.2f * base);  // a beat of a fifth of the tile or more
    map->RemoveHint();
    // The animator gets time to return to its default state. The size must return as well, or the
    // tile would stay at whatever size the beat had reached.
    run(1.0f);
    EXPECT_TRUE(anim->isInState("ItemDefault"));
    EXPECT_NEAR(a->transform().localScale.x, base, 1e-3);
}

TEST_F(Hints, WithoutAHintItemNothingLightsButThePairIsDrawn) {
    ASSERT_FALSE(GameConfig::DEBUG_KEY);
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}});
    map->getNumberPieceCanEat();
    // One item is enough for the first hint, which lights the pair and brings the number to 0. The
    // second hint then runs without an item.
    ItemController::setHintItem(1);
    map->Hint();
    EXPECT_EQ(ItemController::getNumHintItem(), 0);
    EXPECT_TRUE(map->getPieceClass(2, 2)->isHint);
    map->RemoveHint();
    // Emptied so that a value found here after the next call must come from that call and not from
    // the first hint.
    map->HINT_POS1.reset();
    map->Hint();
    EXPECT_EQ(ItemController::getNumHintItem(), 0);
    ASSERT_TRUE(map->HINT_POS1.has_value());
    EXPECT_TRUE(map->HINT_POS1->sameCell(Vec2(2, 2)));
    EXPECT_FALSE(map->getPieceClass(2, 2)->isHint);
    EXPECT_FALSE(map->getPieceClass(2, 4)->isHint);
    // The tutorial board spends nothing.
    map->isTutorial = true;
    // The number of hint items is still 0 here, so the tile can light only because the tutorial
    // asks for no item.
    map->Hint();
    EXPECT_TRUE(map->getPieceClass(2, 2)->isHint);
}

// Three cases in a row: during a removal the item stays unspent, in play it goes from 2 to 1, and
// with none left no reshuffle starts.
TEST_F(Hints, ShuffleItemIsSpentOnlyOutsideTheRemoval) {
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}, {Vec2(6, 6), 5}, {Vec2(7, 9), 5}});
    ItemController::setRandomItem(2);
    map->changeState(Map::MapState::eating);
    map->ItemRandomMap();
    EXPECT_EQ(ItemController::getNumRandomItem(), 2);
    map->changeState(Map::MapState::playing);
    map->ItemRandomMap();
    EXPECT_EQ(ItemController::getNumRandomItem(), 1);
    ItemController::setRandomItem(0);
    // The reshuffle just before may have logged the same line, so the log is emptied before
    // checking that the line does not appear.
    platform::Log::clearRecent();
    map->ItemRandomMap();
    EXPECT_FALSE(platform::Log::contains(":::::Reset MAP::::"));
}

// The two tiles are of different kinds, so the lists are empty after the count and Hint has no
// pair to take.
TEST_F(Hints, HintOnABoardWithoutPairsDoesNothing) {
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 4}});
    map->getNumberPieceCanEat();
    map->HINT_POS1.reset();
    map->HINT_POS2.reset();
    map->Hint();
    EXPECT_FALSE(map->HINT_POS1.has_value());
}

TEST_F(Hints, IceOverASelectedOrHintedCellClearsIt) {
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}, {Vec2(5, 5), 7}});
    map->Select(Vec2(5, 5));
    map->getNumberPieceCanEat();
    // The hint is set up by hand instead of through Hint, so the test knows which pair is lit and
    // spends no item.
    map->HINT_POS1 = Vec2(2, 2);
    map->HINT_POS2 = Vec2(2, 4);
    map->getPieceClass(2, 2)->Hint();
    map->getPieceClass(2, 4)->Hint();
    map->removeSelect(Vec2(5, 5));
    EXPECT_FALSE(map->POS1.has_value());
    // Only one cell of the pair is named, yet both tiles must lose the hint look, since a hint on
    // a single tile would point to no partner.
    map->removeSelect(Vec2(2, 4));
    EXPECT_FALSE(map->getPieceClass(2, 2)->isHint);
    EXPECT_FALSE(map->getPieceClass(2, 4)->isHint);
    EXPECT_TRUE(map->HINT_POS1.has_value());  // the fields keep their values
}

// A hint pressed while a pair is being removed would draw from the pair lists of the last count,
// which still hold the vanishing pair: nothing is hinted and no item is spent until the board is
// back in play; then the hint works as usual.
TEST_F(Hints, AHintDuringARemovalNeitherPicksTheVanishingPairNorSpendsAnItem) {
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}, {Vec2(7, 7), 9}, {Vec2(7, 12), 9}});
    map->changeState(Map::MapState::playing);
    ASSERT_EQ(map->getNumberPieceCanEat(), 2);
    ItemController::setHintItem(3);
    map->Select(Vec2(2, 2));
    map->Select(Vec2(2, 4));
    ASSERT_EQ(map->mapState, Map::MapState::eating);
    // Right after the match, and once the pieces have left the grids but before the recount.
    for (const float wait : {0.0f, 0.44f}) {
        SCOPED_TRACE(wait);
        run(wait);
        ASSERT_EQ(map->mapState, Map::MapState::eating);
        map->Hint();
        EXPECT_EQ(ItemController::getNumHintItem(), 3);
        for (const Vec2& v : {Vec2(2, 2), Vec2(2, 4), Vec2(7, 7), Vec2(7, 12)})
            if (TilePiece* p = map->getPieceClass(v.R, v.C)) {
                EXPECT_FALSE(p->isHint) << v.Print();
            }
    }
    // About 0.74 s after the match the board is in play again and has been recounted. One pair is
    // left, so the hint must take (7,7) and (7,12), and the items go from 3 to 2.
    run(0.3f);
    ASSERT_EQ(map->mapState, Map::MapState::playing);
    map->Hint();
    EXPECT_EQ(ItemController::getNumHintItem(), 2);
    ASSERT_TRUE(map->HINT_POS1 && map->HINT_POS2);
    EXPECT_TRUE(map->HINT_POS1->sameCell(Vec2(7, 7)));
    EXPECT_TRUE(map->HINT_POS2->sameCell(Vec2(7, 12)));
    EXPECT_TRUE(map->getPieceClass(7, 7)->isHint);
}

// Every re-deal and reshuffle moves or replaces the pieces: the selection is dropped with its
// look, so the next single tap selects a tile and never pairs it with a cell of the old board.
TEST_F(Hints, EveryReshuffleReDealAndRecoveryDropsTheSelection) {
    struct Case {
        const char* what;
        bool dealt;  // a real level is dealt first (re-deals need one)
        // The actions use the map through the fixture when they are called, so they work on the
        // board that SetUp has just built for their case.
        std::function<void()> action;
    };
    const Case cases[] = {
        {"shuffle item", false,
         [this] {
             ItemController::setRandomItem(1);
             map->ItemRandomMap();
         }},
        {"reshuffle requested after a removal", false,
         [this] {
             map->startCoroutine(map->StartResetMap());
             run(0.1f);
         }},
        {"reshuffle after spawned ice", false,
         [this] {
             // Ice on one tile of each pair leaves no takeable pair.
             map->game.pending[rules::Cell{2, 4}] = rules::Cell{2, 4};
             // With (2,4) and (7,12) both due for ice, neither kind has two free tiles left, which
             // is what forces the reshuffle.
             map->game.pending[rules::Cell{7, 12}] = rules::Cell{7, 12};
             map->autoGenFrozen();
             run(0.1f);
         }},
        {"recovery", true,
         [this] {
             Save::setPlayerCoin(100);
             GameStatic::coin_need_to_recover = 1;
             // The game must be over before recovery is tried. The coins set above cover the price
             // of 1 with plenty to spare.
             map->gameOver(true);
             run(0.02f);
             map->recoverLifeOnClick();
         }},
        {"next level", true, [this] { map->nextLevel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own engine and board, because the action before it has moved or
        // replaced the pieces and may have changed the level.
        platform::Engine::initForTests();
        SetUp();
        if (c.dealt) {
            // The level is set both in the shared game state and in the logic before the deal, so
            // the two agree when the board is built.
            GameStatic::currentLevel = 2;
            logic->setLevel(2);
            map->_randomMap();
        } else {
            lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}, {Vec2(7, 7), 9}, {Vec2(7, 12), 9}});
            map->changeState(Map::MapState::playing);
            map->getNumberPieceCanEat();
        }
        ASSERT_EQ(map->mapState, Map::MapState::playing);
        ASSERT_FALSE(map->list_piece_can_eat1.empty());
        // A listed cell is known to hold a free tile, so the tap must select it on a dealt board
        // too, where the positions are not known beforehand.
        const Vec2 first = map->list_piece_can_eat1.front();
        map->Select(first);
        ASSERT_TRUE(map->POS1.has_value());
        TilePiece* selected = map->getPieceClass(first.R, first.C);
        ASSERT_NE(selected, nullptr);

        c.action();

        EXPECT_FALSE(map->POS1.has_value());
        EXPECT_FALSE(map->POS2.has_value());
        // Checks the whole board instead of the old cell, because the selected piece may now lie
        // elsewhere and would carry its tint and effect with it.
        for (int r = 1; r <= 8; ++r)
            for (int col = 1; col <= 16; ++col)
                if (TilePiece* p = map->getPieceClass(r, col)) {
                    EXPECT_EQ(p->selectPaticle, nullptr) << Vec2(r, col).Print();
                    EXPECT_EQ(p->picture()->color, platform::Color::white()) << Vec2(r, col).Print();
                }
        // The next tap on a free tile is a first selection.
        ASSERT_FALSE(map->isGameOver);
        // The action changed the board, so the lists are counted again before a cell is taken from
        // them. An old entry could name a cell that is now empty or iced.
        map->getNumberPieceCanEat();
        ASSERT_FALSE(map->list_piece_can_eat1.empty());
        const Vec2 next = map->list_piece_can_eat1.back();
        map->Select(next);
        ASSERT_TRUE(map->POS1.has_value());
        EXPECT_TRUE(map->POS1->sameCell(next));
        EXPECT_FALSE(map->POS2.has_value());
        // Had the old selection survived, this tap could have completed a pair and started a
        // removal.
        EXPECT_NE(map->mapState, Map::MapState::eating);
    }
}

// One call does the work of two taps: it selects both tiles of a listed pair, and the score counts
// at once as it does for a pair tapped by hand.
TEST_F(Hints, AutoSelectTakesAListedPair) {
    lay({{Vec2(3, 3), 1}, {Vec2(3, 4), 1}});
    map->changeState(Map::MapState::playing);
    map->getNumberPieceCanEat();
    map->autoSelect();
    EXPECT_EQ(logic->score, 10);
    EXPECT_TRUE(map->list_piece_can_eat1.empty());
    // Long enough for the tiles to leave the grid after 0.4 s. The score is checked again because
    // the removal itself must not add points a second time.
    run(0.6f);
    EXPECT_EQ(map->MAP[3][3], -1);
    EXPECT_EQ(logic->score, 10);
}

}  // namespace
