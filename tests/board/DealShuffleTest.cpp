// Dealing a level onto the board and shuffling it.
#include <algorithm>
#include <set>

#include "board/BoardFixture.h"
#include "session/ItemController.h"

namespace {

using Deal = BoardFixture;

// Counts lines equal to the whole text, not lines that contain it. The shuffle tests use the
// result as the number of attempts, since 500 attempts leave 500 equal lines.
int logCount(const std::string& line) {
    const auto& lines = platform::Log::recent();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// With no stones and no fixed tiles, 128 playable cells less one pair of each of the 36 kinds (72)
// leave 56 cells, which is 28 more pairs. Kinds 0 to 27 get a second pair and the other eight keep
// one: 28 * 4 + 8 * 2 = 128.
TEST_F(Deal, EmptyLevelDealsEveryKindInPairs) {
    map->_randomMap();
    const auto counts = codeCounts();
    int total = 0;
    for (int k = 0; k < 36; ++k) {
        const int n = counts.count(k) ? counts.at(k) : 0;
        EXPECT_EQ(n, k < 28 ? 4 : 2) << "kind " << k;
        total += n;
    }
    EXPECT_EQ(total, 128);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            ASSERT_NE(map->MAP_PIECES[r][c], nullptr);
            TilePiece* p = map->getPieceClass(r, c);
            ASSERT_NE(p, nullptr);
            // The number grid and the piece objects are two records of one board, so a deal has to
            // fill both with the same kind.
            EXPECT_EQ(p->id, map->MAP[r][c]);
            EXPECT_EQ(map->MAP_PIECES[r][c]->name,
                      "piece_clone_" + std::to_string(r) + "_" + std::to_string(c));
        }
    // Row 0 belongs to the ring around the playable cells 1..8 by 1..16 and must stay empty (-1)
    // after a deal.
    for (int c = 0; c < 18; ++c) EXPECT_EQ(map->MAP[0][c], -1);
    EXPECT_TRUE(platform::Log::contains("::::Random MAP::::"));
    EXPECT_GT(map->getNumberPieceCanEat(), 0);
    EXPECT_EQ(map->mapState, Map::MapState::playing);
}

TEST_F(Deal, StonesCratesAndFixedTilesTakeTheirCells) {
    level().list_block_stone_fixed = {Vec2(2, 2), Vec2(7, 15)};
    level().list_block_stone_moving = {Vec2(4, 8)};
    level().list_block_piece_fixed = {{1, 1, 30}, {1, 16, 30}, {8, 16, 12}};
    map->_randomMap();
    EXPECT_EQ(map->MAP[2][2], Const::STONE_FIXED_ID);
    EXPECT_EQ(map->MAP[7][15], Const::STONE_FIXED_ID);
    EXPECT_EQ(map->MAP[4][8], Const::STONE_MOVING_ID);
    EXPECT_EQ(map->getPieceClass(4, 8)->id, Const::STONE_MOVING_ID);
    EXPECT_EQ(map->MAP[1][1], 30);
    EXPECT_EQ(map->MAP[1][16], 30);
    EXPECT_EQ(map->MAP[8][16], 12);
    // free = 128 - 3 - 3 - 72 = 50, half = 25: kinds 0..24 four times, 25..35 twice, plus the fixed.
    auto counts = codeCounts();
    // The fixed tiles are taken out of the counts so that the loop below sees the dealt deck
    // alone. Kind 12 shows why: four dealt and one fixed make 5 on the board, 4 in the deck.
    counts[30] -= 2;
    counts[12] -= 1;
    int deck = 0;
    for (int k = 0; k < 36; ++k) {
        EXPECT_EQ(counts[k], k < 25 ? 4 : 2) << "kind " << k;
        deck += counts[k];
    }
    // 25 kinds four times and 11 kinds twice give 100 + 22 = 122, which is also 128 less three
    // blockers and three fixed tiles.
    EXPECT_EQ(deck, 122);
    EXPECT_EQ(counts[Const::STONE_FIXED_ID], 2);
    EXPECT_EQ(counts[Const::STONE_MOVING_ID], 1);
}

TEST_F(Deal, OddRemainderIsRefused) {
    // One stone leaves 128 - 1 - 72 = 55 cells for extra pairs, an odd number. The deal has to
    // stop before it writes a tile, so the counts stay empty and the state never reaches playing.
    level().list_block_stone_fixed = {Vec2(3, 3)};
    map->_randomMap();
    EXPECT_TRUE(platform::Log::contains("Amount of pieces must be even"));
    EXPECT_TRUE(codeCounts().empty());
    EXPECT_EQ(map->mapState, Map::MapState::none);
}

TEST_F(Deal, IceIsLaidOverTheLevelsOwnList) {
    *level().list_block_frozen_fixed = {Vec2(3, 4), Vec2(3, 5), Vec2(6, 10)};
    map->_randomMap();
    // Compares the pointers, not the contents: map and level must share one list object, so that
    // ice removed through one is gone for the other too.
    EXPECT_EQ(map->list_block_frozen.get(), level().list_block_frozen_fixed.get());
    for (const Vec2& v : *map->list_block_frozen) {
        EXPECT_EQ(map->MAP_FROZEN[v.R][v.C], Const::FROZEN_FIXED_ID);
        EXPECT_NE(map->getFrozen(v.R, v.C), nullptr);
        EXPECT_NE(map->MAP[v.R][v.C], -1);  // the tile stays under the ice
    }
    int iced = 0;
    // Scans the full 10 by 18 grid with its ring, so ice laid on a wrong cell is counted as well.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 18; ++c) iced += map->MAP_FROZEN[r][c] != -1;
    EXPECT_EQ(iced, 3);
}

TEST_F(Deal, CellsOffTheBoardOrRepeatedAreSkipped) {
    // Three of the six entries lie on the ring or outside the grid and one is a repeat, which
    // leaves the stones at (2, 2) and (3, 3).
    level().list_block_stone_fixed = {Vec2(0, 5), Vec2(50, 2), Vec2(2, -3),
                                      Vec2(2, 2), Vec2(2, 2),  Vec2(3, 3)};
    // Neither crate can be placed: (2, 2) already holds a stone and (9, 17) is a corner of the
    // ring.
    level().list_block_stone_moving = {Vec2(2, 2), Vec2(9, 17)};
    // Just the two tiles of kind 3 survive. A skipped entry must not be subtracted from the free
    // cells either: 128 - 2 - 2 - 72 = 52 is even, so the deal goes ahead.
    level().list_block_piece_fixed = {{0, 0, 3}, {4, 4, 77}, {4, 4, -1}, {5, 5, 3}, {5, 6, 3}};
    *level().list_block_frozen_fixed = {Vec2(0, 0), Vec2(5, 5), Vec2(5, 5), Vec2(99, 99)};
    map->_randomMap();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 18; ++c)
            if (!map->isPlayable(r, c)) {
                EXPECT_EQ(map->MAP[r][c], -1);
                EXPECT_EQ(map->MAP_FROZEN[r][c], -1);
                EXPECT_EQ(map->MAP_PIECES[r][c], nullptr);
            }
    auto counts = codeCounts();
    EXPECT_EQ(counts[Const::STONE_FIXED_ID], 2);
    EXPECT_EQ(counts.count(Const::STONE_MOVING_ID), 0u);
    EXPECT_EQ(map->MAP[5][5], 3);
    EXPECT_EQ(map->MAP[5][6], 3);
    // The ice list itself is trimmed to the one cell that really got ice. Entries left in it for
    // skipped or repeated cells would disagree with MAP_FROZEN.
    ASSERT_EQ(map->list_block_frozen->size(), 1u);
    EXPECT_TRUE((*map->list_block_frozen)[0].sameCell(Vec2(5, 5)));
    // The surviving fixed tiles are a pair, so every kind stays even. Kind 3, for instance, has
    // four dealt and two fixed, 6 in all. Codes from 36 up are left out because blockers need not
    // come in pairs.
    for (const auto& [code, n] : counts)
        if (code < 36) {
            EXPECT_EQ(n % 2, 0) << "kind " << code;
        }
}

TEST_F(Deal, ReplayDealsAFreshBoardAndDropsTheIce) {
    *level().list_block_frozen_fixed = {Vec2(2, 2)};
    map->_randomMap();
    map->isGameOver = true;
    // The new record's ice list is empty, so ice found after the replay could only be left over
    // from the first deal.
    logic->levelData = std::make_unique<LevelData>();  // the next record has no ice
    map->_replay();
    EXPECT_FALSE(map->isGameOver);
    EXPECT_EQ(map->MAP_FROZEN[2][2], -1);
    EXPECT_EQ(map->getFrozen(2, 2), nullptr);
    EXPECT_TRUE(map->list_block_frozen->empty());
    int pieces = 0;
    // Counts every live child of the board, whatever it is. A piece or an ice overlay that
    // outlived the first deal would push the count above 128.
    for (const auto& child : board->children()) pieces += child->isDestroyed() ? 0 : 1;
    EXPECT_EQ(pieces, 128);
}

// ------------------------------------------------------------------ shuffle

using Shuffle = BoardFixture;

// What a shuffle must preserve. Ice and fixed stones are held by cell because they may not move.
// Crates appear only as codes among the kinds, so their number is fixed but their cells are free
// to change.
struct Snapshot {
    // A multiset, because the number of tiles of a kind matters and not just its presence.
    std::multiset<int> kinds;
    std::set<std::pair<int, int>> ice, stones;
};

Snapshot snapshot(const Map& m) {
    Snapshot s;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            if (m.MAP[r][c] != -1) s.kinds.insert(m.MAP[r][c]);
            if (m.MAP_FROZEN[r][c] != -1) s.ice.insert({r, c});
            if (m.MAP[r][c] == Const::STONE_FIXED_ID) s.stones.insert({r, c});
        }
    return s;
}

// Compares the board with a snapshot taken before the shuffle, then checks cell by cell that the
// pieces match the grids. A failed ASSERT here leaves this helper but not the calling test, which
// runs on.
void expectShuffleInvariants(const Map& m, const Snapshot& before) {
    const Snapshot after = snapshot(m);
    EXPECT_EQ(after.kinds, before.kinds);
    EXPECT_EQ(after.ice, before.ice);
    EXPECT_EQ(after.stones, before.stones);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            // A crate may move, but not onto an iced cell.
            if (m.MAP[r][c] == Const::STONE_MOVING_ID) {
                EXPECT_EQ(m.MAP_FROZEN[r][c], -1) << "crate under ice";
            }
            const int code = m.MAP[r][c];
            if (code == -1) {
                EXPECT_EQ(m.MAP_PIECES[r][c], nullptr);
                continue;
            }
            TilePiece* p = m.getPieceClass(r, c);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->id, code);
            EXPECT_TRUE(p->POS.sameCell(Vec2(r, c)));
            // Ice stays with the cell while kinds move, so a tile's own flag has to follow the
            // cell it now stands for. Blockers are exempt from this check.
            if (code != Const::STONE_FIXED_ID && code != Const::STONE_MOVING_ID) {
                EXPECT_EQ(p->isFrozen, m.MAP_FROZEN[r][c] != -1);
            }
        }
}

TEST_F(Shuffle, KeepsIceStonesAndKindsOnDealtBoards) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The framework calls SetUp once per test, so each round resets the engine and builds the
        // board again by hand. Otherwise a round would start on the remains of the one before.
        platform::Engine::initForTests();
        SetUp();
        level().list_block_stone_fixed = {Vec2(2, 2), Vec2(5, 9)};
        level().list_block_stone_moving = {Vec2(3, 3), Vec2(6, 6), Vec2(8, 1), Vec2(1, 16)};
        *level().list_block_frozen_fixed = {Vec2(3, 4), Vec2(4, 4), Vec2(7, 7), Vec2(1, 1), Vec2(8, 16)};
        map->_randomMap();
        // Clear a random part of the board, as play would.
        for (int k = 0; k < round * 5; ++k) {
            const Vec2 cell(platform::Random::range(1, 9), platform::Random::range(1, 17));
            if (map->MAP_FROZEN[cell.R][cell.C] == -1 && Map::isTileCode(map->MAP[cell.R][cell.C]))
                map->RemovePiece(cell);
        }
        const Snapshot before = snapshot(*map);
        map->_resetMap();
        expectShuffleInvariants(*map, before);
        EXPECT_GT(map->getNumberPieceCanEat(), 0);
        // A successful shuffle sets the attempt count back to 0, so the next one starts with its
        // full number of attempts.
        EXPECT_EQ(map->game.shufflesInARow, 0);
        EXPECT_FALSE(map->isReseting);
    }
}

// Six different kinds: no pair can ever be taken.
const std::vector<std::pair<Vec2, int>> kNoPairBoard = {{Vec2(1, 1), 0}, {Vec2(2, 5), 1}, {Vec2(3, 9), 2},
                                                        {Vec2(4, 2), 3}, {Vec2(6, 6), 4}, {Vec2(8, 8), 5}};

// The model deals and shuffles; the pieces follow it cell by cell, and once the shuffles' flights
// are over each stands at its cell's centre, also after shuffles quicker than a flight (a piece
// sent back to where its last flight began stops there). A shuffle that finds no pair leaves
// them agreeing too.
TEST_F(Shuffle, ThePiecesAgreeWithTheModelAfterTheDealAndEveryShuffle) {
    level().list_block_stone_fixed = {Vec2(2, 2), Vec2(5, 9)};
    level().list_block_stone_moving = {Vec2(3, 3), Vec2(6, 6), Vec2(8, 1), Vec2(1, 16)};
    *level().list_block_frozen_fixed = {Vec2(3, 4), Vec2(4, 4), Vec2(7, 7), Vec2(1, 1)};
    map->_randomMap();
    ASSERT_EQ(map->mapState, Map::MapState::playing);
    ASSERT_TRUE(piecesAgreeWithModel());
    // No time passes between these shuffles, so each one starts while the flights of the one
    // before are still under way. The model check must hold at once, the check of positions waits
    // for the run below.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(map->_resetMap());
        ASSERT_TRUE(piecesAgreeWithModel());
    }
    run(0.6f);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c)
            if (platform::GameObject* o = map->MAP_PIECES[r][c]) {
                EXPECT_NEAR(o->transform.localPosition.x, map->POS[r][c].x, 0.01f) << Vec2(r, c).Print();
                EXPECT_NEAR(o->transform.localPosition.y, map->POS[r][c].y, 0.01f) << Vec2(r, c).Print();
            }

    // The failing shuffle gets a fresh engine and board, so no piece of the first half can take
    // part in it.
    platform::Engine::initForTests();
    SetUp();
    lay(kNoPairBoard);
    EXPECT_FALSE(map->_resetMap());
    EXPECT_TRUE(piecesAgreeWithModel());
}

TEST_F(Shuffle, SparseBoardEndsWithATakeablePair) {
    // Two pairs, laid so that neither can be taken: each tile walled in by stones.
    lay({{Vec2(2, 2), 0}, {Vec2(7, 14), 0}, {Vec2(2, 14), 1}, {Vec2(7, 2), 1}});
    // Puts stones on the four neighbours of each tile, 16 in all. Stones keep their cells in a
    // shuffle, so these four cells can never be half of a takeable pair.
    for (const Vec2& t : {Vec2(2, 2), Vec2(7, 14), Vec2(2, 14), Vec2(7, 2)})
        for (const Vec2& n : {Vec2(t.R - 1, t.C), Vec2(t.R + 1, t.C), Vec2(t.R, t.C - 1), Vec2(t.R, t.C + 1)})
            lay({{n, Const::STONE_FIXED_ID}});
    // Free cells for the shuffle to use.
    lay({{Vec2(5, 8), 2}, {Vec2(5, 9), 3}});
    // Shows that the board starts without a pair; otherwise the last check could pass without the
    // shuffle having done anything.
    ASSERT_EQ(map->getNumberPieceCanEat(), 0);
    const Snapshot before = snapshot(*map);
    map->_resetMap();
    expectShuffleInvariants(*map, before);
    EXPECT_GT(map->getNumberPieceCanEat(), 0);
}

TEST_F(Shuffle, KindsUnderIceChangeSoAnEndingWithIceCanBeRepaired) {
    // The two tiles without ice are of different kinds; each has its twin under ice. Only a
    // shuffle that moves kinds between iced and free cells can make a takeable pair.
    lay({{Vec2(2, 2), 0}, {Vec2(2, 6), 1}, {Vec2(5, 2), 0}, {Vec2(5, 6), 1}});
    // With both tiles of row 5 iced, the free ones are a 0 and a 1. A repair has to put equal
    // kinds on (2, 2) and (2, 6), which leaves the other two under the ice.
    freeze(Vec2(5, 2));
    freeze(Vec2(5, 6));
    ASSERT_EQ(map->getNumberPieceCanEat(), 0);
    const Snapshot before = snapshot(*map);
    map->_resetMap();
    expectShuffleInvariants(*map, before);
    EXPECT_GT(map->getNumberPieceCanEat(), 0);
    EXPECT_EQ(map->game.shufflesInARow, 0);
}

TEST_F(Shuffle, GivesUpAfterFiveHundredAttemptsAndEndsTheLevelAsADeadEnd) {
    lay(kNoPairBoard);
    map->changeState(Map::MapState::playing);
    const Snapshot before = snapshot(*map);
    EXPECT_FALSE(map->_resetMap());
    EXPECT_EQ(logCount(":::::Reset MAP::::"), 500);
    // The cells may have changed during the 500 attempts, so only the kinds are compared.
    EXPECT_EQ(snapshot(*map).kinds, before.kinds);
    // The board cannot be played on: the level is lost and the recover-life offer follows.
    EXPECT_TRUE(map->isGameOver);
    EXPECT_TRUE(map->deadTypeNoPair);
    EXPECT_FALSE(map->deadTypeTimeOver);
    EXPECT_FALSE(map->isReseting);
    // The offer does not open inside the shuffle call; it takes one more step of the engine.
    step();
    EXPECT_EQ(map->mapState, Map::MapState::dialog_recover);
    // The attempts count again from 0: a board that can be repaired later is shuffled.
    EXPECT_EQ(map->game.shufflesInARow, 0);
    // A second tile of kind 0 gives the board its first pair.
    lay({{Vec2(5, 12), 0}});
    // Without this the 500 lines of the failed shuffle would satisfy the check for at least one
    // new attempt.
    platform::Log::clearRecent();
    EXPECT_TRUE(map->_resetMap());
    EXPECT_GE(logCount(":::::Reset MAP::::"), 1);
    EXPECT_GT(map->getNumberPieceCanEat(), 0);
}

// A shuffle that cannot run spends no item, whether the player asks for it or the board does.
TEST_F(Shuffle, AShuffleThatFindsNoPairSpendsNoItemAndLeavesNoRequestPending) {
    lay(kNoPairBoard);
    map->changeState(Map::MapState::playing);
    ItemController::setRandomItem(2);
    map->ItemRandomMap();
    EXPECT_EQ(logCount(":::::Reset MAP::::"), 500);
    EXPECT_EQ(ItemController::getNumRandomItem(), 2);
    EXPECT_TRUE(map->isGameOver);

    platform::Engine::initForTests();
    SetUp();
    lay(kNoPairBoard);
    // The second half takes the other route, the board's own delayed request. The request is
    // marked as pending at once, and the mark must be gone after the shuffle has failed too.
    map->startCoroutine(map->StartResetMap());
    ASSERT_TRUE(map->isReseting);
    run(0.1f);
    EXPECT_TRUE(map->isGameOver);
    EXPECT_FALSE(map->isReseting);
}

// Ice breaks next to a removal, and a removal takes two free tiles. With (3, 7) as the one free
// tile nothing can ever be removed, and as ice keeps its cells no shuffle changes that.
TEST_F(Shuffle, AllButOneTileIcedEndsTheLevel) {
    lay({{Vec2(1, 1), 0}, {Vec2(1, 5), 0}, {Vec2(3, 3), 1}, {Vec2(3, 7), 1}});
    freeze(Vec2(1, 1));
    freeze(Vec2(1, 5));
    freeze(Vec2(3, 3));
    const Snapshot before = snapshot(*map);
    map->_resetMap();
    EXPECT_TRUE(map->isGameOver);
    EXPECT_EQ(map->game.shufflesInARow, 0);
    EXPECT_EQ(snapshot(*map).kinds, before.kinds);
}

TEST_F(Shuffle, ShuffleItemIsIgnoredWhileEating) {
    map->_randomMap();
    map->changeState(Map::MapState::eating);
    // Codes are stored in cell order rather than counted, so even two swapped tiles would show.
    std::vector<int> codes;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) codes.push_back(map->MAP[r][c]);
    platform::Log::clearRecent();
    map->ItemRandomMap();
    EXPECT_EQ(logCount(":::::Reset MAP::::"), 0);
    std::vector<int> after;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) after.push_back(map->MAP[r][c]);
    EXPECT_EQ(after, codes);
    // The same call now shuffles, which shows that the eating state was what held it back.
    map->changeState(Map::MapState::playing);
    map->ItemRandomMap();
    EXPECT_GE(logCount(":::::Reset MAP::::"), 1);
}

// Between an ice dead end and the recover-life offer the board is lost: the shuffle item would be
// spent on a board no shuffle can save.
TEST_F(Shuffle, TheShuffleItemIsNotSpentOnALostBoard) {
    // The board itself is playable: (2, 2) and (2, 4) match with one empty cell between them. The
    // item is therefore not refused for want of a pair.
    lay({{Vec2(2, 2), 3}, {Vec2(2, 4), 3}, {Vec2(6, 6), 5}, {Vec2(7, 9), 5}});
    map->changeState(Map::MapState::playing);
    ItemController::setRandomItem(2);
    map->isGameOver = true;
    map->lastTime = map->currentTime;
    platform::Log::clearRecent();
    map->ItemRandomMap();
    EXPECT_EQ(logCount(":::::Reset MAP::::"), 0);
    EXPECT_EQ(ItemController::getNumRandomItem(), 2);
}

TEST_F(Shuffle, RequestedReshuffleRunsAfterAShortWait) {
    lay({{Vec2(1, 1), 0}, {Vec2(4, 7), 0}, {Vec2(5, 5), 1}, {Vec2(6, 9), 1}});
    map->startCoroutine(map->StartResetMap());
    EXPECT_TRUE(map->isReseting);
    // The request has set its mark but no attempt has run yet; the shuffle itself comes during the
    // run below.
    EXPECT_EQ(logCount(":::::Reset MAP::::"), 0);
    run(0.1f);
    EXPECT_GE(logCount(":::::Reset MAP::::"), 1);
    EXPECT_FALSE(map->isReseting);
}

TEST(ClearMap, OnlyStonesAndCratesCountAsClear) {
    platform::Log::setEcho(false);
    Map m;
    // The sizes include the ring, so the playable cells are again 1..8 by 1..16. No tiles are
    // laid, and an empty board counts as clear.
    m.LMap(10, 18);
    EXPECT_TRUE(m.clearMap());
    m.MAP[3][3] = Const::STONE_FIXED_ID;
    m.MAP[4][4] = Const::STONE_MOVING_ID;
    EXPECT_TRUE(m.clearMap());
    // A hard case on two counts: kind 0 is a real tile, as empty is -1, and (8, 16) is the last
    // playable cell, so the scan has to reach the far corner.
    m.MAP[8][16] = 0;
    EXPECT_FALSE(m.clearMap());
}

TEST(RandomList, IsAPermutationAndEmptiesTheInput) {
    // A fixed seed makes the order repeatable, so the final check that the order changed cannot
    // fail now and then by chance.
    platform::Random::seed(7);
    std::vector<int> in(50);
    // All values differ, so after sorting, a lost or doubled element shows up as a wrong number at
    // its index.
    for (int i = 0; i < 50; ++i) in[static_cast<size_t>(i)] = i;
    std::vector<int> out = Map::getRandomList(in);
    EXPECT_TRUE(in.empty());
    ASSERT_EQ(out.size(), 50u);
    std::vector<int> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    std::vector<int> identity = sorted;
    EXPECT_NE(out, identity);
}

}  // namespace
