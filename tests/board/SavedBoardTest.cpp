// A saved board laid over a fresh deal of the same level: tile kinds, ice (kept, added and
// removed), crates, spawners with both of their clocks; a board without a pair is reshuffled on
// load; a text that is no board leaves the deal alone.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/AutoGenController.h"
#include "board/ClockCountDown.h"
#include "platform/Log.h"
#include "session/Save.h"
#include "board/SavedGame.h"
#include "session/TimeBar.h"

namespace {

struct SpawnerState {
    int type;
    float wait, run;
    int row, col;
    float ownTime, clockTime;
};

class SavedBoard : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        AutoGenController::registerTemplate();
        GameStatic::mapData.reset();
        configure(level());
        timerObj = platform::GameObject::create("TimeBar");
        timer = timerObj->addComponent<TimeBar>();
        GameStatic::timeBar = timer;
    }
    void TearDown() override {
        GameStatic::timeBar = nullptr;
        GameStatic::mapData.reset();
        BoardFixture::TearDown();
    }
    // The level: two fixed stones, two crates, three iced cells and two freezing spawners.
    static void configure(LevelData& d) {
        d.time_dead = 300;
        d.list_block_stone_fixed = {Vec2(3, 3), Vec2(3, 14)};
        d.list_block_stone_moving = {Vec2(5, 8), Vec2(6, 12)};
        d.list_block_frozen_fixed =
            std::make_shared<std::vector<Vec2>>(std::vector<Vec2>{Vec2(2, 2), Vec2(2, 3), Vec2(7, 10)});
        d.list_auto_gen = {AutoGenData(Const::AUTO_GEN_FROZEN, 5, 8),
                           AutoGenData(Const::AUTO_GEN_FROZEN, 3, 10)};
        d.loadListBlockStoneAndFrozen(true, true);
    }
    // A second board object over the same level, dealt afresh with another seed.
    void freshBoard(uint32_t seed) {
        platform::GameObject::destroy(board);
        step(0.0f);
        platform::Random::seed(seed);
        board = platform::GameObject::create("Map");
        map = board->addComponent<Map>();
        logic = board->addComponent<LogicLevel>();
        map->logicLevel = logic;
        logic->map = map;
        Map::ins = map;
        map->LMap(10, 18);
        logic->levelData = std::make_unique<LevelData>();
        configure(*logic->levelData);
        map->_randomMap();
    }
    std::vector<SpawnerState> spawners() const {
        std::vector<SpawnerState> out;
        for (AutoGenController* g : map->listAutoGens) {
            SpawnerState s{};
            s.type = g->autoGenData ? g->autoGenData->type : -1;
            s.wait = g->autoGenData ? g->autoGenData->timeWait : -1;
            s.run = g->autoGenData ? g->autoGenData->timeRun : -1;
            s.row = g->pos ? g->pos->R : -1;
            s.col = g->pos ? g->pos->C : -1;
            s.ownTime = g->currentTime;
            s.clockTime = g->clockCountDown ? g->clockCountDown->currentTime : -1;
            out.push_back(s);
        }
        return out;
    }
    std::set<std::string> frozenList() const {
        std::set<std::string> out;
        for (const Vec2& v : *map->list_block_frozen) out.insert(v.key());
        return out;
    }
    platform::GameObject* timerObj = nullptr;
    TimeBar* timer = nullptr;
};

TEST_F(SavedBoard, RoundTripOverAFreshDealKeepsIdsIceCratesAndBothClocks) {
    map->_randomMap();
    map->changeState(Map::MapState::playing);
    // Play changes the board: a few tiles gone, one level ice broken, new ice laid, a crate moved.
    // Tiles leave in pairs, so each removed tile's partner goes too.
    const std::vector<Vec2> gone = {Vec2(8, 1), Vec2(8, 2), Vec2(1, 16), Vec2(4, 9)};
    const std::set<std::string> kept = {"2_2", "2_3", "7_10", "6_6", "5_8", "6_12", "4_9"};
    for (const Vec2& v : gone) {
        const int kind = map->MAP[v.R][v.C];
        map->RemovePiece(v);
        bool partnerGone = false;
        for (int r = 8; r >= 1 && !partnerGone; --r)
            for (int c = 1; c <= 16 && !partnerGone; ++c)
                if (map->MAP[r][c] == kind && !kept.count(Vec2(r, c).key())) {
                    map->RemovePiece(Vec2(r, c));
                    partnerGone = true;
                }
    }
    map->removeFrozen(2, 2, false);
    map->genFrozen(Vec2(6, 6));
    platform::GameObject* crate = map->MAP_PIECES[5][8];
    map->RemovePiece(Vec2(4, 9));
    map->changePiece(crate, Const::STONE_MOVING_ID, Vec2(4, 9));
    map->MAP_PIECES[4][9] = crate;
    map->MAP_PIECES[5][8] = nullptr;
    map->MAP[5][8] = -1;
    // Both spawners into their clock runs.
    run(6.5f);
    std::vector<SpawnerState> before = spawners();
    ASSERT_EQ(before.size(), 2u);
    for (const SpawnerState& s : before) {
        ASSERT_GE(s.row, 1) << "the spawner's clock is running on a cell";
        ASSERT_GT(s.clockTime, 0.5f);
    }
    timer->startBar(300, 77.6f);
    GameStatic::saveGame();
    const std::string text = Save::getMapData();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find(R"("current_time":"77"})"), std::string::npos);
    const BoardGrid<int32_t> ids = map->MAP, ice = map->MAP_FROZEN;
    const std::set<std::string> iceList = frozenList();
    EXPECT_TRUE(iceList.count("6_6"));
    EXPECT_FALSE(iceList.count("2_2"));

    freshBoard(99);
    // The fresh deal differs, and has its own level ice at (2,2) and no ice at (6,6).
    ASSERT_NE(map->MAP_FROZEN[2][2], -1);
    ASSERT_EQ(map->MAP_FROZEN[6][6], -1);
    int differing = 0;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) differing += map->MAP[r][c] != ids[r][c];
    ASSERT_GT(differing, 60);
    map->_loadOldMap(text);
    const std::vector<SpawnerState> ownTimes = spawners();
    step(0.0f);  // the clocks take their saved time at the end of the frame
    const std::vector<SpawnerState> after = spawners();

    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            SCOPED_TRACE(Vec2(r, c).Print());
            EXPECT_EQ(map->MAP[r][c], ids[r][c]);
            EXPECT_EQ(map->MAP_FROZEN[r][c], ice[r][c]);
            EXPECT_EQ(map->getFrozen(r, c) != nullptr, ice[r][c] != -1);
            TilePiece* p = map->getPieceClass(r, c);
            if (ids[r][c] == -1) {
                EXPECT_EQ(map->MAP_PIECES[r][c], nullptr);
                continue;
            }
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->id, ids[r][c]);
            EXPECT_TRUE(p->POS.sameCell(Vec2(r, c)));
            EXPECT_EQ(p->checkIsFrozen(), ice[r][c] != -1);
        }
    EXPECT_EQ(frozenList(), iceList);
    // The level's blockers: the stones, then the ice.
    const auto& blockers = logic->levelData->list_block_stone_and_frozen;
    EXPECT_EQ(blockers.size(), 2 + iceList.size());
    EXPECT_TRUE(blockers.front().sameCell(Vec2(3, 3)));

    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].wait, before[i].wait);
        EXPECT_EQ(after[i].run, before[i].run);
        EXPECT_EQ(after[i].row, before[i].row);
        EXPECT_EQ(after[i].col, before[i].col);
        EXPECT_EQ(ownTimes[i].ownTime, before[i].ownTime);
        EXPECT_EQ(after[i].clockTime, before[i].clockTime);
    }
    // Saving the restored board writes the same text.
    GameStatic::saveGame();
    EXPECT_EQ(Save::getMapData(), text);
}

TEST_F(SavedBoard, ASavedBoardWithoutAPairIsReshuffledOnLoad) {
    map->_randomMap();
    BoardGrid<int32_t> ids, ice;
    ids.assign(10, 18, -1);
    ice.assign(10, 18, -1);
    // a b / b a: neither pair can be joined with three segments.
    ids[5][4] = 0;
    ids[5][5] = 1;
    ids[4][4] = 1;
    ids[4][5] = 0;
    ids[3][3] = Const::STONE_FIXED_ID;
    const std::string text = SavedGame::write(ids, ice, {}, 50);
    level().list_auto_gen.clear();
    freshBoard(5);
    logic->levelData->list_auto_gen.clear();
    map->_loadOldMap(text);
    EXPECT_FALSE(map->isGameOver);
    EXPECT_GT(map->getNumberPieceCanEat(), 0);
    std::map<int, int> kinds;
    for (const Vec2& v : {Vec2(4, 4), Vec2(4, 5), Vec2(5, 4), Vec2(5, 5)}) ++kinds[map->MAP[v.R][v.C]];
    EXPECT_EQ(kinds, (std::map<int, int>{{0, 2}, {1, 2}}));
    EXPECT_EQ(codeCounts(), (std::map<int, int>{{0, 2}, {1, 2}, {Const::STONE_FIXED_ID, 1}}));
}

TEST_F(SavedBoard, AnEmptySpawnerListKeepsTheFreshSpawners) {
    map->_randomMap();
    BoardGrid<int32_t> ids = map->MAP, ice = map->MAP_FROZEN;
    const std::string text = SavedGame::write(ids, ice, {}, 50);
    freshBoard(8);
    const size_t fresh = map->listAutoGens.size();
    ASSERT_EQ(fresh, 2u);
    map->_loadOldMap(text);
    EXPECT_EQ(map->listAutoGens.size(), fresh);
}

TEST_F(SavedBoard, ATextThatIsNoBoardLeavesTheDealAndIsCleared) {
    map->_randomMap();
    const BoardGrid<int32_t> ids = map->MAP;
    Save::saveMapData("{\"map_data\":[]}");
    GameStatic::mapData = nlohmann::ordered_json::object();
    map->_loadOldMap("{\"map_data\":[]}");
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(map->MAP[r][c], ids[r][c]);
    EXPECT_EQ(Save::getMapData(), "");
    EXPECT_FALSE(GameStatic::mapData);
}

TEST_F(SavedBoard, SpawnersSavedInTheirFirstWaitResumeWaitingAndThenRunTheirClocks) {
    map->_randomMap();
    map->changeState(Map::MapState::playing);
    run(2.0f);  // both spawners (waits 5 and 3) still in their first wait, no cell chosen yet
    for (const SpawnerState& s : spawners()) ASSERT_EQ(s.row, 0);
    GameStatic::saveGame();
    const std::string text = Save::getMapData();
    ASSERT_NE(text.find(R"("row":"0")"), std::string::npos) << text;
    map->destroyAutoGens();  // they would outlive their board, which goes next

    freshBoard(7);
    map->_loadOldMap(text);
    map->changeState(Map::MapState::playing);
    step(0.0f);
    ASSERT_EQ(map->listAutoGens.size(), 2u);
    for (AutoGenController* g : map->listAutoGens) {
        EXPECT_EQ(g->state, AutoGenController::STATE_WAITING);
        EXPECT_NEAR(g->currentTime, 2.0f, 0.05f);
        EXPECT_FALSE(g->clockCountDown->isShown());
    }
    run(3.5f);  // past both waits: each runs a clock over a cell of the board
    for (AutoGenController* g : map->listAutoGens) {
        EXPECT_EQ(g->state, AutoGenController::STATE_RUNNING);
        ASSERT_TRUE(g->pos);
        EXPECT_TRUE(map->isPlayable(*g->pos)) << g->pos->Print();
    }
}

TEST_F(SavedBoard, EverySavedSpawnerResumesInItsStateAndOneThatCannotKeepsTheLevelsOwn) {
    map->_randomMap();
    // {own time, clock time, kind, wait, run, row, col}
    const std::vector<SavedGame::Spawner> saved = {
        {1, 0, Const::AUTO_GEN_FROZEN, 3, 4, 0, 0},     // first wait, no cell yet
        {1, 1, Const::AUTO_GEN_FROZEN, 3, 0, 2, 2},     // a clock run of no time: not restorable
        {5, 1.5f, Const::AUTO_GEN_FROZEN, 3, 4, 2, 2},  // clock running on (2,2)
        {5, 1, Const::AUTO_GEN_FROZEN, 3, 4, 0, 0},     // clock running, no cell: locked, unseen
    };
    const std::string text = SavedGame::write(map->MAP, map->MAP_FROZEN, saved, 50);
    freshBoard(3);
    ASSERT_EQ(map->listAutoGens.size(), 2u);
    AutoGenController* levelsSecond = map->listAutoGens[1];
    map->_loadOldMap(text);
    step(0.0f);
    ASSERT_EQ(map->listAutoGens.size(), 4u);
    struct Expect {
        AutoGenController::AUTOGEN_STATE state;
        float wait, run;
        bool hasCell;
        int row, col;
        bool locked, shown;
    };
    const Expect expected[] = {
        {AutoGenController::STATE_WAITING, 3, 4, true, 0, 0, false, false},
        {AutoGenController::STATE_WAITING, 3, 10, true, 0, 0, false, false},  // the level's own
        {AutoGenController::STATE_RUNNING, 3, 4, true, 2, 2, false, true},
        {AutoGenController::STATE_RUNNING, 3, 4, false, 0, 0, true, false},
    };
    EXPECT_EQ(map->listAutoGens[1], levelsSecond);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const AutoGenController* g = map->listAutoGens[i];
        const Expect& e = expected[i];
        EXPECT_EQ(g->state, e.state);
        EXPECT_EQ(g->autoGenData->timeWait, e.wait);
        EXPECT_EQ(g->autoGenData->timeRun, e.run);
        ASSERT_EQ(g->pos.has_value(), e.hasCell);
        if (e.hasCell) EXPECT_TRUE(g->pos->sameCell(Vec2(e.row, e.col)));
        EXPECT_EQ(g->isLock, e.locked);
        EXPECT_EQ(g->clockCountDown->isShown(), e.shown);
    }
    EXPECT_FLOAT_EQ(map->listAutoGens[2]->clockCountDown->currentTime, 1.5f);
}

TEST_F(SavedBoard, ThousandsOfSpawnersThatCannotBeRestoredAreReportedInOneLineWithTheirCount) {
    map->_randomMap();
    // {own time, clock time, kind, wait, run, row, col}: a clock run of no time cannot be restored.
    std::vector<SavedGame::Spawner> saved(5000, {1, 1, Const::AUTO_GEN_FROZEN, 3, 0, 2, 2});
    saved.push_back({5, 1.5f, Const::AUTO_GEN_FROZEN, 3, 4, 2, 2});
    const std::string text = SavedGame::write(map->MAP, map->MAP_FROZEN, saved, 50);
    freshBoard(3);
    ASSERT_EQ(map->listAutoGens.size(), 2u);
    platform::Log::clearRecent();
    map->_loadOldMap(text);
    // The level's two spawners keep the first two places, the good saved one resumes.
    EXPECT_EQ(map->listAutoGens.size(), 3u);
    std::vector<std::string> lines;
    for (const std::string& line : platform::Log::recent())
        if (line.find("cannot be restored") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << lines.front();
    EXPECT_NE(lines[0].find("5000 saved spawners cannot be restored (the first, spawner 1: time 1"),
              std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("keeps its place for 2; 4998 skipped"), std::string::npos) << lines[0];
}

}  // namespace

namespace {

// The saved text of `ids` (no ice, no spawners) with only the rows named in `rows` left in its
// "map_data": the other rows are missing, as in a text cut short or edited by hand.
std::string savedRows(const BoardGrid<int32_t>& ids, const std::set<std::string>& rows) {
    BoardGrid<int32_t> ice;
    ice.assign(ids.rows(), ids.cols(), -1);
    nlohmann::ordered_json root = *SavedGame::parse(SavedGame::write(ids, ice, {}, 50));
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (const auto& [key, row] : root[SavedGame::key_map_data].items())
        if (rows.count(key)) kept[key] = row;
    root[SavedGame::key_map_data] = kept;
    return SavedGame::dump(root);
}

}  // namespace

TEST_F(SavedBoard, ACellTheSavedBoardDoesNotHoldIsResumedEmpty) {
    map->_randomMap();
    BoardGrid<int32_t> ids;
    ids.assign(10, 18, -1);
    ids[4][4] = ids[4][9] = 7;
    ids[3][3] = Const::STONE_FIXED_ID;
    // Rows 3 and 4 are saved; the rest of the board is missing from the text.
    const std::string text = savedRows(ids, {"3", "4"});
    level().list_auto_gen.clear();
    freshBoard(5);
    logic->levelData->list_auto_gen.clear();
    GameStatic::mapData = SavedGame::parse(text);
    map->_loadOldMap(text);
    EXPECT_EQ(codeCounts(), (std::map<int, int>{{7, 2}, {Const::STONE_FIXED_ID, 1}}));
    EXPECT_EQ(map->MAP[4][4], 7);
    EXPECT_EQ(map->MAP[4][9], 7);
    EXPECT_EQ(map->MAP_PIECES[8][1], nullptr);
    EXPECT_EQ(map->MAP_FROZEN[2][2], -1) << "the saved ice layer has no ice there";
    EXPECT_TRUE(GameStatic::mapData);
}

TEST_F(SavedBoard, ASavedBoardWhoseTilesDoNotPairUpIsRefusedAndTheLevelStartsAfresh) {
    map->_randomMap();
    // Only row 1 of a full board is kept: its kinds stand there once each, their partners are gone.
    const std::string text = savedRows(map->MAP, {"1"});
    freshBoard(21);
    const BoardGrid<int32_t> fresh = map->MAP, freshIce = map->MAP_FROZEN;
    Save::saveMapData(text);
    GameStatic::mapData = SavedGame::parse(text);
    timer->startBar(300, 50);  // the clock of the resumed game
    map->_loadOldMap(text);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            EXPECT_EQ(map->MAP[r][c], fresh[r][c]) << r << "," << c;
            EXPECT_EQ(map->MAP_FROZEN[r][c], freshIce[r][c]) << r << "," << c;
        }
    const auto& lines = platform::Log::recent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Saved board is unreadable (kind ", 0) == 0;
    })) << "the refusal names the unpaired kinds";
    EXPECT_EQ(Save::getMapData(), "");
    EXPECT_FALSE(GameStatic::mapData);
    EXPECT_FLOAT_EQ(timer->currentTime, 300) << "the level starts with its full time";
    EXPECT_GT(map->getNumberPieceCanEat(), 0);
    EXPECT_FALSE(map->isGameOver);
}
