// Spawners under a fixed time step: the wait-and-clock cycle, the freeze, locks, no target,
// pausing and resuming with the play state, and the periodic ice check.
#include <string>
#include <vector>

#include "board/AutoGenController.h"
#include "level/BoardText.h"
#include "board/ClockCountDown.h"
#include "platform/Transform.h"
#include "platform/UI.h"

namespace {

constexpr float kDt = 0.02f;

class Spawners : public TextBoardFixture {
  protected:
    void SetUp() override {
        TextBoardFixture::SetUp();
        AutoGenController::registerTemplate();
    }
    AutoGenController* spawn(int type, float wait, float run) {
        map->genAutoGen(AutoGenData(type, wait, run));
        return map->listAutoGens.back();
    }
    // Runs frames until the board clock of the spawners reaches `t` seconds since the start.
    void until(float t) {
        while (elapsed_ + kDt * 0.5f < t) {
            step(kDt);
            elapsed_ += kDt;
        }
    }
    int icedCount() const {
        int n = 0;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c)
                if (map->MAP_FROZEN[r][c] != -1) ++n;
        return n;
    }
    float elapsed_ = 0;
};

// A board with many free pairs, so freezing one tile never forces a reshuffle.
const std::vector<std::string> kFull = {"abcdefghabcdefgh", "abcdefghabcdefgh", "ijklmnopijklmnop",
                                        "ijklmnopijklmnop"};

TEST_F(Spawners, FirstClockJustAfterTheWaitAndTheFreezeJustAfterTheRun) {
    layText(kFull);
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 10, 5);
    until(9.96f);
    EXPECT_EQ(gen->state, AutoGenController::STATE_WAITING);
    EXPECT_FALSE(gen->clockCountDown->isShown());
    until(10.06f);
    ASSERT_EQ(gen->state, AutoGenController::STATE_RUNNING);
    ASSERT_TRUE(gen->pos.has_value());
    const Vec2 target = *gen->pos;
    EXPECT_TRUE(map->canPutFrozen(target));
    EXPECT_TRUE(gen->clockCountDown->isShown());
    EXPECT_TRUE(gen->clockCountDown->pos.sameCell(target));
    // The clock sits over the target cell's interface position, inside the cell, and fills with
    // the run.
    const platform::Vector2 centre = map->getUIPosition(target);
    const float cell = map->getUIPosition(Vec2(target.R, 1)).x - map->getUIPosition(Vec2(target.R, 0)).x;
    const platform::Vector2 at = gen->clockCountDown->position->anchoredPosition;
    const platform::Vector2 size = gen->clockCountDown->position->sizeDelta;
    EXPECT_LE(at.x + size.x / 2, centre.x + cell / 2 + 0.01f);
    EXPECT_GE(at.x - size.x / 2, centre.x - cell / 2 - 0.01f);
    EXPECT_LE(at.y + size.y / 2, centre.y + cell / 2 + 0.01f);
    EXPECT_GE(at.y - size.y / 2, centre.y - cell / 2 - 0.01f);
    EXPECT_GT(size.x, cell / 2);
    until(12.52f);
    EXPECT_NEAR(gen->clockCountDown->time->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(gen->clockCountDown->direction->localRotation, -180.0f, 8.0f);
    until(14.96f);
    EXPECT_EQ(icedCount(), 0);
    until(15.12f);
    EXPECT_EQ(icedCount(), 1);
    EXPECT_EQ(map->MAP_FROZEN[target.R][target.C], Const::FROZEN_FIXED_ID);
    EXPECT_TRUE(map->game.pending.empty());
    EXPECT_EQ(gen->state, AutoGenController::STATE_WAITING);
    EXPECT_FALSE(gen->clockCountDown->isShown());
    // The next clock about ten seconds later.
    until(24.96f);
    EXPECT_EQ(gen->state, AutoGenController::STATE_WAITING);
    until(25.2f);
    EXPECT_EQ(gen->state, AutoGenController::STATE_RUNNING);
}

TEST_F(Spawners, RemovingTheTargetOrANeighbourLocksTheClock) {
    for (int offset = 0; offset < 5; ++offset) {
        SCOPED_TRACE(offset);
        platform::Engine::initForTests();
        SetUp();
        elapsed_ = 0;
        layText(kFull);
        map->changeState(Map::MapState::playing);
        AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 1, 2);
        until(1.1f);
        ASSERT_TRUE(gen->pos.has_value());
        const Vec2 t = *gen->pos;
        const Vec2 near[5] = {t, Vec2(t.R - 1, t.C), Vec2(t.R + 1, t.C), Vec2(t.R, t.C - 1),
                              Vec2(t.R, t.C + 1)};
        map->updateClockState(Vec2(t.R + 1, t.C + 1));  // a diagonal cell does not lock
        EXPECT_FALSE(gen->isLock);
        map->updateClockState(near[offset]);
        EXPECT_TRUE(gen->isLock);
        EXPECT_FALSE(gen->clockCountDown->isShown());
        until(3.3f);
        EXPECT_EQ(icedCount(), 0);
        EXPECT_FALSE(gen->isLock);
        EXPECT_EQ(gen->state, AutoGenController::STATE_WAITING);
    }
}

TEST_F(Spawners, AWaitingSpawnerLockedNextToItsLastCellFreezesNothingOnItsNextRun) {
    layText(kFull);
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 1, 1);
    until(2.2f);
    ASSERT_EQ(icedCount(), 1);
    ASSERT_EQ(gen->state, AutoGenController::STATE_WAITING);
    map->updateClockState(gen->pos);
    EXPECT_TRUE(gen->isLock);
    until(3.1f);  // the next run starts: shown again on its new target, but locked
    EXPECT_EQ(gen->state, AutoGenController::STATE_RUNNING);
    EXPECT_TRUE(gen->clockCountDown->isShown());
    until(4.3f);
    EXPECT_EQ(icedCount(), 1);
}

TEST_F(Spawners, WithNoTargetTheSpawnerLocksItselfAndWaitsAgain) {
    layText({"", "", "", "", "", "", "#X#", "AB#"});
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 1, 2);
    until(1.1f);
    EXPECT_EQ(gen->state, AutoGenController::STATE_RUNNING);
    EXPECT_FALSE(gen->pos.has_value());
    EXPECT_TRUE(gen->isLock);
    EXPECT_FALSE(gen->clockCountDown->isShown());
    until(3.2f);
    EXPECT_EQ(gen->state, AutoGenController::STATE_WAITING);
    EXPECT_FALSE(gen->isLock);
    EXPECT_TRUE(map->game.pending.empty());
}

TEST_F(Spawners, PausingStopsTheWaitAndTheClockAndResumingContinuesBoth) {
    layText(kFull);
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 2, 4);
    until(1.0f);
    map->changeState(Map::MapState::pause);
    const float waited = gen->currentTime;
    until(6.0f);
    EXPECT_FLOAT_EQ(gen->currentTime, waited);
    EXPECT_EQ(gen->state, AutoGenController::STATE_WAITING);
    map->changeState(Map::MapState::playing);
    until(7.1f);  // 1 s waited before the pause + 1.1 s now
    ASSERT_EQ(gen->state, AutoGenController::STATE_RUNNING);
    until(8.0f);
    map->changeState(Map::MapState::result);
    const float clock = gen->clockCountDown->getCurrentTime();
    until(20.0f);
    EXPECT_FLOAT_EQ(gen->clockCountDown->getCurrentTime(), clock);
    EXPECT_EQ(icedCount(), 0);
    map->changeState(Map::MapState::playing);
    until(23.3f);
    EXPECT_EQ(icedCount(), 1);
}

TEST_F(Spawners, TheFreezeLandsOnWhateverTileStandsInTheCellThen) {
    layText(kFull);
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 1, 1);
    until(1.1f);
    ASSERT_TRUE(gen->pos.has_value());
    const Vec2 t = *gen->pos;
    // The target is removed while its clock runs out of sight (not next to anything that locks):
    // the queued cell is empty, so nothing freezes.
    map->RemovePiece(t);
    until(2.3f);
    EXPECT_EQ(icedCount(), 0);
    EXPECT_TRUE(map->game.pending.empty());
    // A tile put there before the next freeze is frozen.
    map->AddPiece(7, t.R, t.C, 0);
    map->game.pending.emplace(Map::cellOf(t), Map::cellOf(t));
    step(kDt);
    EXPECT_EQ(map->MAP_FROZEN[t.R][t.C], Const::FROZEN_FIXED_ID);
}

TEST_F(Spawners, TwoClocksOnOneCellFreezeItOnce) {
    // Only (1,1) can be picked, so both spawners target it; the second run ends later and finds
    // the cell already iced.
    layText({"", "", "", "", "", "", "", "aBC"});
    map->changeState(Map::MapState::playing);
    AutoGenController* first = spawn(Const::AUTO_GEN_FROZEN, 1, 1);
    AutoGenController* second = spawn(Const::AUTO_GEN_FROZEN, 1, 1.5f);
    until(1.1f);
    ASSERT_TRUE(first->pos && second->pos);
    EXPECT_TRUE(first->pos->sameCell(Vec2(1, 1)));
    EXPECT_TRUE(second->pos->sameCell(Vec2(1, 1)));
    until(2.2f);
    EXPECT_EQ(map->MAP_FROZEN[1][1], Const::FROZEN_FIXED_ID);
    const size_t iceEntries = map->list_block_frozen->size();
    until(2.8f);
    EXPECT_EQ(map->list_block_frozen->size(), iceEntries);
    EXPECT_TRUE(map->game.pending.empty());
    EXPECT_EQ(icedCount(), 3);
}

TEST_F(Spawners, APendingCellIsNeverPicked) {
    layText({"", "", "", "", "", "", "", "ab"});
    map->game.pending.emplace(rules::Cell{1, 1}, rules::Cell{1, 1});
    for (int i = 0; i < 20; ++i) {
        const auto p = map->getNextAutoGenFrozenPos();
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(p->sameCell(Vec2(1, 2)));
    }
    map->game.pending.emplace(rules::Cell{1, 2}, rules::Cell{1, 2});
    EXPECT_FALSE(map->getNextAutoGenFrozenPos().has_value());
}

TEST_F(Spawners, OtherKindsRunTheirClocksButNeverChangeTheBoard) {
    layText(kFull);
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_PIECE, 1, 1);
    AutoGenController* both = spawn(Const::AUTO_GEN_FROZEN_AND_PIECE, 1, 1);
    until(1.1f);
    EXPECT_EQ(gen->state, AutoGenController::STATE_RUNNING);
    EXPECT_TRUE(gen->clockCountDown->isShown());
    EXPECT_EQ(both->state, AutoGenController::STATE_RUNNING);
    const auto before = text();
    until(6.0f);
    EXPECT_EQ(text(), before);
}

TEST_F(Spawners, APeriodicIceCheckEndsTheGameAndDisablesTheClocks) {
    // Ice walled in by stones: the check every 5 s of play finds the dead end.
    layText({"", "", "", "", "", "", "#", "A.......aabbcc"});
    map->changeState(Map::MapState::playing);
    AutoGenController* gen = spawn(Const::AUTO_GEN_FROZEN, 1, 10);
    until(4.9f);
    EXPECT_FALSE(map->isGameOver);
    until(5.1f);
    EXPECT_TRUE(map->isGameOver);
    EXPECT_NEAR(map->lastTime, 5.0f, 0.05f);
    EXPECT_FALSE(gen->isPlay);
    EXPECT_FALSE(gen->clockCountDown->isShown());
}

TEST_F(Spawners, TheIceCheckWaitsWhileAPairIsBeingRemoved) {
    layText({"", "", "", "", "", "", "#", "A.......aabbcc"});
    map->changeState(Map::MapState::playing);
    until(4.9f);
    map->checking_pair = true;
    until(5.5f);
    EXPECT_FALSE(map->isGameOver);
    map->checking_pair = false;
    step(kDt);
    EXPECT_TRUE(map->isGameOver);
}

TEST_F(Spawners, RestoredSpawnerResumesWithARunningClockOnItsCell) {
    layText(kFull);
    map->changeState(Map::MapState::playing);
    map->genAutoGenFix(AutoGenData(Const::AUTO_GEN_FROZEN, 10, 5), 12.0f, 3.0f, Vec2(6, 4));
    AutoGenController* gen = map->listAutoGens.back();
    EXPECT_EQ(gen->state, AutoGenController::STATE_RUNNING);
    step(kDt);
    step(kDt);
    EXPECT_TRUE(gen->clockCountDown->isShown());
    EXPECT_NEAR(gen->clockCountDown->getCurrentTime(), 3.0f, 0.05f);
    until(2.2f);
    EXPECT_EQ(map->MAP_FROZEN[6][4], Const::FROZEN_FIXED_ID);
}

}  // namespace
