// The board controller: the play-state table, the tap guard of the frame step, the board clock
// and its autosaves, the delayed recover-life offer and its two answers, next level, the
// picture-set change and the developer keys.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "board/AutoGenController.h"
#include "level/BoardText.h"
#include "board/ClockCountDown.h"
#include "platform/Camera.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "board/CameraController.h"
#include "session/Toast.h"
#include "session/ToastManager.h"
#include "common/GameConfig.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "board/SavedGame.h"
#include "session/ScoreBar.h"
#include "common/StringUtils.h"
#include "session/TimeBar.h"
#include "store/ItemShop.h"
#include "store/ItemShopBase.h"

namespace {

using State = Map::MapState;

// One analytics call as a test sees it afterwards. The name and values are copies, so they stay
// readable once the call that logged them has returned.
struct Event {
    std::string name;
    std::map<std::string, std::string> values;
};

// Puts logged events in a vector that belongs to the fixture. The service owns this object through
// a unique_ptr, so a test could not easily reach events stored inside it; the plain pointer is not
// owned and the vector must outlive this object.
class CapturingAnalytics : public platform::Analytics {
  public:
    explicit CapturingAnalytics(std::vector<Event>* out) : out_(out) {}
    void logEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        out_->push_back({name, values});
    }

  private:
    std::vector<Event>* out_;
};

// A store that keeps its commits apart: writes wait in an open transaction, and every persist
// records what the disk then holds, so a test can see what a kill after any commit would find.
class CommitRecordingStore : public platform::KeyValueStore {
  public:
    using Value = std::variant<int, float, std::string>;
    using Snapshot = std::map<std::string, Value>;
    // Reads look at the pending values, so the game sees its own writes at once, committed or not.
    // What a restart would find is in commits instead.
    bool hasKey(const std::string& key) override { return pending_.count(key) > 0; }
    int getInt(const std::string& key, int def) override { return get<int>(key, def); }
    float getFloat(const std::string& key, float def) override { return get<float>(key, def); }
    std::string getString(const std::string& key, const std::string& def) override {
        return get<std::string>(key, def);
    }
    // The setter decides which type the variant holds, and get() later asks for that same type.
    void setInt(const std::string& key, int value) override { pending_[key] = value; }
    void setFloat(const std::string& key, float value) override { pending_[key] = value; }
    void setString(const std::string& key, const std::string& value) override { pending_[key] = value; }
    void deleteKey(const std::string& key) override { pending_.erase(key); }
    void deleteAll() override { pending_.clear(); }
    bool persist() override {
        // Each commit is a full copy of the store, not a list of changes. A test can therefore
        // look up any key in any commit without replaying the earlier ones.
        commits.push_back(pending_);
        return true;
    }
    // Oldest first. A test remembers the size before an action and then looks at the commits from
    // that index on.
    std::vector<Snapshot> commits;

  private:
    template <typename T>
    T get(const std::string& key, const T& def) {
        auto it = pending_.find(key);
        if (it == pending_.end()) return def;
        // A value stored under another type counts as missing: a key written with setInt and read
        // with getFloat gives the default, with no conversion.
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return def;
    }
    Snapshot pending_;
};

// The fixture for tests that drive the board by hand. Tests lay tiles from text, set a state, send
// taps or call the controller, advance time with step() or run(), and then read the map, the saved
// values, the toast or the captured events. In layText the last string is row 1, and a, b, c stand
// for codes 0, 1, 2.
class Controller : public TextBoardFixture {
  protected:
    void SetUp() override {
        // The base goes first: the lines below need the main camera and the map to exist.
        TextBoardFixture::SetUp();
        AutoGenController::registerTemplate();
        platform::Services::setAnalytics(std::make_unique<CapturingAnalytics>(&events));
        camera = platform::GameObject::find("Main Camera")->addComponent<CameraController>();
        map->cameraController = camera;
    }
    void TearDown() override {
        TextBoardFixture::TearDown();
        // The capturing object points into events, a member of this fixture, so it is dropped
        // before the fixture is destroyed.
        platform::Services::setAnalytics(nullptr);
        // A static switch outlives the test, so it is put back for whichever test runs next.
        GameConfig::DEBUG_KEY = false;
    }
    // A press on a cell through the input path (screen pixels, then the board's conversion).
    void tap(const Vec2& cell) {
        // The cell's world position goes through the camera to pixels, and the board must turn
        // those pixels back into the same cell. A tap thus tests both conversions, not just the
        // selection.
        const platform::Vector3 p = platform::Camera::main()->worldToScreen(map->POS[cell.R][cell.C]);
        platform::Input::injectPointerDown({p.x, p.y});
        // Press and release get a frame each, so one tap moves time on by two steps, 0.04 s by
        // default. Tests that compare clocks must count that.
        step();
        platform::Input::injectPointerUp({p.x, p.y});
        step();
    }
    std::string lastToastText() const {
        // With no toast yet this gives an empty text, so a comparison fails cleanly instead of
        // reading through null.
        platform::GameObject* t = ToastManager::lastToast();
        auto* toast = t ? t->getComponent<Toast>() : nullptr;
        return toast ? toast->infoText : std::string();
    }
    std::vector<Event> events;
    CameraController* camera = nullptr;
};

TEST_F(Controller, StateTableSetsTheTapGuardAndDrivesTheSpawnerClocks) {
    layText({"", "", "", "", "", "", "", "aabb"});
    map->genAutoGen(AutoGenData(Const::AUTO_GEN_FROZEN, 100, 5));
    AutoGenController* gen = map->listAutoGens.back();
    struct Row {
        State to;
        bool guard;
        int clocks;  // 1 resumed, -1 paused, 0 untouched
    };
    // The rows run in order on one board, and no row repeats the state before it. That matters
    // when adding rows, because a change to the current state is ignored and would leave the marks
    // below as they are.
    const Row rows[] = {
        {State::eating, true, 0},          {State::playing, false, 1}, {State::pause, true, -1},
        {State::playing, false, 1},        {State::result, true, -1},  {State::none, false, 0},
        {State::dialog_recover, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.to));
        // Mark the clocks the other way, so an untouched clock is visible.
        const bool before = r.clocks == 1 ? false : true;
        gen->isPlay = before;
        gen->clockCountDown->isRunning = before;
        map->changeState(r.to);
        EXPECT_EQ(map->mapState, r.to);
        EXPECT_EQ(map->checking_pair, r.guard);
        // An untouched clock must keep its mark. For eating, before is true and clocks is 0, so
        // true is expected; for pause, before is true and clocks is -1, so false is expected; for
        // playing, before is false and clocks is 1, so true is expected.
        const bool expected = r.clocks == 0 ? before : r.clocks == 1;
        EXPECT_EQ(gen->isPlay, expected);
        EXPECT_EQ(gen->clockCountDown->isRunning, expected);
    }
}

TEST_F(Controller, ChangingToTheCurrentStateDoesNothing) {
    layText({"", "", "", "", "", "", "", "aabb"});
    map->genAutoGen(AutoGenData(Const::AUTO_GEN_FROZEN, 100, 5));
    AutoGenController* gen = map->listAutoGens.back();
    map->changeState(State::playing);
    // The paused clock and the raised guard are both the opposite of what entering playing sets.
    // If the second changeState ran its work again, both would flip back.
    gen->pauseClockCountDown();
    map->checking_pair = true;
    map->changeState(State::playing);
    EXPECT_FALSE(gen->isPlay);
    EXPECT_TRUE(map->checking_pair);
}

TEST_F(Controller, TapsThroughTheInputPathSelectAndRemovePairs) {
    layText({"", "", "", "", "", "", "", "aa.bb"});
    map->changeState(State::playing);
    tap(Vec2(1, 1));
    ASSERT_TRUE(map->POS1 && map->POS1->sameCell(Vec2(1, 1)));
    tap(Vec2(1, 2));
    // The second tap of a matching pair starts the removal at once. The cells are checked after
    // 0.7 s, when it is over and the board is back in playing.
    EXPECT_EQ(map->mapState, State::eating);
    run(0.7f);
    EXPECT_EQ(map->MAP[1][1], -1);
    EXPECT_EQ(map->MAP[1][2], -1);
    EXPECT_EQ(map->mapState, State::playing);
    EXPECT_EQ(logic->score, 10);
}

TEST_F(Controller, AShuffleFliesTheTilesToTheirNewCellsAndHoldsTapsMeanwhile) {
    layText({"", "", "", "", "", "", "ab.cd.ef", "fe.dc.ba"});
    map->changeState(State::playing);
    ItemController::setRandomItem(3);
    // Positions are stored by object, not by cell, because after the shuffle the same object
    // stands in another cell.
    const auto before = map->piecePositions();
    map->ItemRandomMap();
    int moving = 0;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            platform::GameObject* o = map->MAP_PIECES[r][c];
            if (!o) continue;
            const platform::Vector3 was = before.at(o), cell = map->POS[r][c];
            // A tile that was dealt its own cell again has no flight, so it is not counted.
            if (was.x == cell.x && was.y == cell.y) continue;
            ++moving;
            // It starts where it was, not at its new cell.
            EXPECT_FLOAT_EQ(o->transform.localPosition.x, was.x);
            // MAP_PIECES already has the new order while the object is still drawn at its old
            // place. The model changes at once and the picture catches up.
            EXPECT_FLOAT_EQ(o->transform.localPosition.y, was.y);
        }
    // If no tile had moved, the checks in the loop would never have run and the test would prove
    // nothing.
    ASSERT_GT(moving, 0);
    // Taps wait while the tiles fly.
    Vec2 tile(0, 0);
    // The shuffle decides where tiles end up, so the test looks for one instead of assuming a
    // cell. Row 0 is the ring and holds no tile, so R == 0 serves as not found yet.
    for (int c = 1; c <= 16 && tile.R == 0; ++c)
        if (map->MAP[1][c] >= 0) tile = Vec2(1, c);
    for (int r = 2; r <= 8 && tile.R == 0; ++r)
        for (int c = 1; c <= 16 && tile.R == 0; ++c)
            if (map->MAP[r][c] >= 0) tile = Vec2(r, c);
    ASSERT_NE(tile.R, 0);
    tap(tile);
    // The tap is refused while the tiles fly. The same tap on the same cell is accepted below, so
    // the flight is the one thing that held it back.
    EXPECT_FALSE(map->POS1.has_value());
    run(Map::kShuffleFlight);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c)
            if (platform::GameObject* o = map->MAP_PIECES[r][c]) {
                // The flight ends on a computed float position, so a small tolerance is allowed.
                // The start position above was never moved and can be compared more strictly.
                EXPECT_NEAR(o->transform.localPosition.x, map->POS[r][c].x, 1e-3);
                EXPECT_NEAR(o->transform.localPosition.y, map->POS[r][c].y, 1e-3);
            }
    tap(tile);
    EXPECT_TRUE(map->POS1.has_value());
}

TEST_F(Controller, TapsHitTheirCellWithTheCameraSetOffTheOrigin) {
    // A tall screen lowers the camera so the board stands under the top bar.
    platform::Input::setScreenSize(720, 1560);
    // The board is laid again for the new screen size before tiles are placed on it.
    map->LMap(10, 18);
    layText({"", "", "", "", "", "", "", "aa.bb..........c"});
    map->changeState(State::playing);
    // The camera moves after the tiles are down. If the way back from pixels to cells left out
    // this offset, the taps would land in another row.
    platform::GameObject::find("Main Camera")->transform.localPosition = {0, -95, 0};
    for (const Vec2& cell : {Vec2(1, 1), Vec2(1, 16), Vec2(1, 4)}) {
        tap(cell);
        ASSERT_TRUE(map->POS1.has_value()) << cell.Print();
        EXPECT_TRUE(map->POS1->sameCell(cell)) << map->POS1->Print();
        // Without this, the next tap would be the second of a pair instead of a fresh first
        // selection.
        map->DeSelect();
    }
}

TEST_F(Controller, TapsDuringARemovalAfterGameOverOrWithTheSettingsOpenChangeNothing) {
    struct Guard {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // map as an argument.
        void (*set)(Map&);
    };
    const Guard guards[] = {
        {"eating", [](Map& m) { m.changeState(State::eating); }},
        {"game over", [](Map& m) { m.isGameOver = true; }},
        {"settings open", [](Map& m) { m.showSetting(); }},
    };
    for (const Guard& g : guards) {
        SCOPED_TRACE(g.name);
        // Each guard gets a new world, because the one before leaves the board in a state such as
        // game over. The googletest SetUp has already run once, so here it is called by hand,
        // after the engine is reset.
        platform::Engine::initForTests();
        SetUp();
        layText({"", "", "", "", "", "", "", "aa.bb"});
        map->changeState(State::playing);
        g.set(*map);
        const float clock = map->currentTime;
        tap(Vec2(1, 1));
        // The tap is two frames long. The frame of the press must add nothing to the clock, which
        // leaves at most 0.02 s for the frame of the release; without the skip it would be 0.04 s.
        EXPECT_FALSE(map->POS1.has_value());
        // A frame whose press was refused skips the rest of the step: the board clock stands.
        EXPECT_LE(map->currentTime - clock, 0.02f + 1e-4f);
    }
}

// A quick player's taps made while a pair is being removed are kept, the next two, and take the
// next pair once the board takes taps again; each pair scores once, a third tap is not kept, and
// calls straight to the selection during the removal still change nothing.
TEST_F(Controller, TwoTapsDuringARemovalTakeTheNextPairWhenItIsOver) {
    // The pairs sit at columns 1 and 2, 4 and 5, and 7 and 8. Each can be joined directly, so only
    // the handling of the taps decides which of them go.
    layText({"", "", "", "", "", "", "", "aa.bb.cc"});
    map->changeState(State::playing);
    tap(Vec2(1, 1));
    tap(Vec2(1, 2));
    ASSERT_EQ(map->mapState, State::eating);
    tap(Vec2(1, 4));
    tap(Vec2(1, 5));
    tap(Vec2(1, 7));  // a third tap
    // Direct calls skip the tap queue. Were they accepted during the removal, the c pair would
    // disappear too and the score would be 30.
    map->Select(Vec2(1, 7));
    map->Select(Vec2(1, 8));
    // Long enough for the rest of the first removal and the whole of the second, which starts from
    // the kept taps.
    run(1.5f);
    EXPECT_EQ(map->MAP[1][4], -1);
    EXPECT_EQ(map->MAP[1][5], -1);
    EXPECT_EQ(map->MAP[1][7], 2);
    EXPECT_EQ(map->MAP[1][8], 2);
    EXPECT_EQ(logic->score, 20);
    // The third tap must not turn up late as a selection either.
    EXPECT_FALSE(map->POS1.has_value());
    EXPECT_EQ(map->mapState, State::playing);
}

// A kept tap is applied only where its cell still holds the tile that was tapped: a tile that slid
// away, or a vanished tile whose cell another tile slid into, drops its tap; the others apply.
TEST_F(Controller, AKeptTapWhoseTileLeftItsCellIsDropped) {
    struct Case {
        const char* name;
        Vec2 firstKept;
    };
    const Case cases[] = {
        {"the tapped tile slid down", Vec2(2, 1)},
        {"the vanishing tile's cell took the tile above", Vec2(1, 1)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::Engine::initForTests();
        SetUp();
        // The two corners span the whole playable area, so a tile with an empty cell below it
        // slides down, wherever it stands.
        level().list_constraint.emplace_back(Const::DIRECTION_DOWN, Vec2(1, 16), Vec2(8, 1));
        // Row 1 is a, a, b and row 2 has a b above the first a. Once the pair is gone, that b
        // drops from (2,1) to (1,1), so (2,1) is empty and (1,1) holds another code than when it
        // was tapped.
        layText({"", "", "", "", "", "", "b", "aab"});
        map->changeState(State::playing);
        tap(Vec2(1, 1));
        tap(Vec2(1, 2));
        ASSERT_EQ(map->mapState, State::eating);
        tap(k.firstKept);
        tap(Vec2(1, 3));
        run(1.5f);
        ASSERT_EQ(map->MAP[1][1], 1);  // the b above slid into the pair's first cell
        EXPECT_EQ(map->MAP[1][3], 1);
        // If the tap on (1,1) were kept, it would now select the fallen b, and the tap on (1,3)
        // would complete a pair across the empty (1,2). The score would then be 20.
        EXPECT_EQ(logic->score, 10);
        ASSERT_TRUE(map->POS1.has_value());
        // The dropped tap does not take the next one with it: the tap on (1,3) becomes the first
        // selection.
        EXPECT_TRUE(map->POS1->sameCell(Vec2(1, 3))) << map->POS1->Print();
        EXPECT_FALSE(map->POS2.has_value());
    }
}

TEST_F(Controller, APressOnTheInterfaceIsNotABoardTap) {
    layText({"", "", "", "", "", "", "", "aa"});
    map->changeState(State::playing);
    platform::GameObject* canvas = platform::GameObject::create("Canvas");
    canvas->addComponent<platform::Canvas>();
    platform::GameObject* panel = platform::ui::panel(canvas, "Blocker", {0, 0, 0, 255});
    // Stretched over the canvas, the panel covers the tapped cell wherever the camera draws it.
    // The press goes through the same pixels as in the other tests, but the interface takes it.
    platform::ui::rect(panel)->stretch();
    tap(Vec2(1, 1));
    EXPECT_FALSE(map->POS1.has_value());
}

TEST_F(Controller, TimeAutosavesOnTheFirstUnpausedFrameThenEveryThreeSeconds) {
    layText({"", "", "", "", "", "", "", "aa"});
    map->changeState(State::playing);
    step(0.1f);
    // The first save needs no waiting: one frame of 0.1 s is enough, and the counter then stands
    // at 1.
    EXPECT_FLOAT_EQ(map->countSaveGameTime, 1);
    EXPECT_TRUE(map->saveGameFirstTime);
    run(2.8f, 0.1f);
    EXPECT_FLOAT_EQ(map->countSaveGameTime, 1);
    // The clock goes from 2.9 s to 3.2 s and passes the three-second mark. The steps avoid
    // stopping exactly on the mark, where float rounding would decide the result.
    run(0.3f, 0.1f);
    EXPECT_FLOAT_EQ(map->countSaveGameTime, 2);
    // Paused time does not count.
    map->changeState(State::pause);
    const float clock = map->currentTime;
    // Ten seconds would be enough for three more saves if paused time counted.
    run(10.0f, 0.1f);
    EXPECT_FLOAT_EQ(map->currentTime, clock);
    EXPECT_FLOAT_EQ(map->countSaveGameTime, 2);
    map->changeState(State::playing);
    // The clock goes on from 3.2 s to 6.2 s and passes the next mark once.
    run(3.0f, 0.1f);
    EXPECT_FLOAT_EQ(map->countSaveGameTime, 3);
}

TEST_F(Controller, TheTutorialBoardKeepsNoClock) {
    layText({"", "", "", "", "", "", "", "aa"});
    // Set before play starts, so that no frame runs with the clock on. Four seconds would
    // otherwise bring both the first save and the one after three seconds.
    map->isTutorial = true;
    map->changeState(State::playing);
    run(4.0f, 0.1f);
    EXPECT_FLOAT_EQ(map->currentTime, 0);
    EXPECT_FLOAT_EQ(map->countSaveGameTime, 0);
    EXPECT_FALSE(map->saveGameFirstTime);
}

TEST_F(Controller, AfterAnIceGameOverTheOfferComesFiveSecondsOfBoardTimeLater) {
    layText({"", "", "", "", "", "", "#", "A.......aabbcc"});
    map->changeState(State::playing);
    run(1.0f, 0.1f);
    // Pairs are still left in row 1, yet the check reports the game as over, so free pairs alone
    // do not keep this board alive.
    ASSERT_TRUE(map->checkGameOver());
    map->isGameOver = true;
    // The delay is counted from this mark on the board clock. It is set by hand here, together
    // with isGameOver, at about 1.0 s.
    map->lastTime = map->currentTime;
    run(1.0f, 0.1f);
    EXPECT_TRUE(camera->isZoom || camera->_camera->orthographicSize < 160.0f);
    // This makes 4.9 s since the mark, just short of the delay; the next 0.2 s pass it. The state
    // is still playing meanwhile, which is needed for the board clock to run on.
    run(3.9f, 0.1f);
    EXPECT_EQ(map->mapState, State::playing);
    run(0.2f, 0.1f);
    EXPECT_EQ(map->mapState, State::dialog_recover);
    // The zoom on the lost board is undone by the time the offer appears, back to the fixture's
    // half-height of 160.
    EXPECT_FLOAT_EQ(camera->_camera->orthographicSize, 160.0f);
    // Shown once: the state stays until an answer.
    run(1.0f, 0.1f);
    EXPECT_EQ(map->mapState, State::dialog_recover);
}

TEST_F(Controller, ATimeOutOffersRecoveryAfterTheTimesUpBanner) {
    layText({"", "", "", "", "", "", "", "aabb"});
    map->changeState(State::playing);
    GameStatic::currentScore = 70;
    // The argument marks a loss by time, which deadTypeTimeOver records. The state does not change
    // yet, because the banner comes before the offer.
    map->gameOver(true);
    EXPECT_TRUE(map->isGameOver);
    EXPECT_TRUE(map->deadTypeTimeOver);
    EXPECT_EQ(map->mapState, State::playing);
    step(0.02f);
    EXPECT_EQ(map->mapState, State::playing);  // the banner's moment: no offer yet
    // With the single frame before it, this stops 0.08 s before the banner's time is up, and the
    // next 0.2 s go past it.
    run(TimeBar::kTimesUpSeconds - 0.1f);
    EXPECT_EQ(map->mapState, State::playing);
    run(0.2f);
    EXPECT_EQ(map->mapState, State::dialog_recover);
    // The level is logged as lost.
    const auto log = Save::getLog(Save::key_log_level_data);
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back()["status"], "0");
    EXPECT_EQ(log.back()["current_score"], "70");
}

TEST_F(Controller, GivingUpEndsTheGameAsLost) {
    layText({"", "", "", "", "", "", "", "aabb"});
    map->changeState(State::playing);
    GameStatic::currentScore = 40;
    GameStatic::currentLevel = 3;
    map->gameOver(true);
    step(0.02f);
    // Giving up one frame after the time-out, without waiting for the banner or the offer, must
    // end the game just the same.
    map->letMeDieOnClick();
    EXPECT_EQ(map->mapState, State::result);
    EXPECT_FALSE(map->deadTypeTimeOver);
    // No board is kept in memory, so the lost game cannot be picked up again.
    EXPECT_FALSE(GameStatic::mapData.has_value());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "gameOver");
    // Event values are strings, taken from the current score and level set above.
    EXPECT_EQ(events.back().values.at("score"), "40");
    EXPECT_EQ(events.back().values.at("level"), "3");
}

TEST_F(Controller, RecoveringWithoutCoinsShowsTheToastAndTheStoreAndKeepsTheOffer) {
    layText({"", "", "", "", "", "", "", "aabb"});
    platform::GameObject* store = platform::GameObject::create("StorePanel");
    store->setActive(false);
    GameStatic::store = store;
    // With no function set for opening the store, the panel's own active flag tells whether it was
    // shown.
    GameStatic::openStorePanel = nullptr;
    Save::setPlayerCoin(0);
    // The price is worked out and stored before the click, so the test sets it itself. With no
    // coins, even a price of 1 is too much.
    GameStatic::coin_need_to_recover = GameStatic::getCoinNeedToRecover();
    EXPECT_EQ(GameStatic::coin_need_to_recover, 1);
    map->gameOver(true);
    for (float t = 0; t < TimeBar::kTimesUpSeconds + 0.1f; t += 0.05f) step(0.05f);  // after the banner
    map->recoverLifeOnClick();
    EXPECT_EQ(lastToastText(), StringUtils::message_not_enough_ruby());
    EXPECT_TRUE(store->activeSelf());
    // A refused payment is not an answer: the offer stays and the game is still over, so the
    // player can buy coins and try again.
    EXPECT_EQ(map->mapState, State::dialog_recover);
    EXPECT_TRUE(map->isGameOver);
    // The static pointer would otherwise still refer to this test's panel after the engine is
    // reset.
    GameStatic::store = nullptr;
}

TEST_F(Controller, RecoveringPaysAndRestartsTheSameLevelOnAFreshDeal) {
    GameStatic::currentLevel = 2;
    logic->setLevel(2);
    map->_randomMap();
    // The board as text before the loss. The restarted board must differ from it, which shows that
    // the tiles were dealt again and not just put back.
    const auto dealt = text();
    Save::setPlayerCoin(12);
    GameStatic::countPlayAgain = 0;
    GameStatic::coin_need_to_recover = GameStatic::getCoinNeedToRecover();
    ASSERT_EQ(GameStatic::coin_need_to_recover, 5);
    // The session now knows 3 hints, and the next statement writes 9 straight to storage. A bonus
    // added to the session's count would lose six hints, so the recovery has to start from the
    // stored number.
    ItemController::setHintItem(3);
    platform::Storage::setInt(ItemController::keyOf(ItemController::hint),
                              9);  // bought behind the session's back
    const int hints = 9;
    map->gameOver(true);
    step(0.02f);
    map->recoverLifeOnClick();
    EXPECT_FALSE(map->isGameOver);
    EXPECT_EQ(map->mapState, State::playing);
    EXPECT_EQ(logic->level, 2);
    EXPECT_NE(text(), dealt);
    // 12 coins less the price of 5.
    EXPECT_EQ(Save::getPlayerCoin(), 7);
    EXPECT_EQ(GameStatic::countPlayAgain, 1);
    EXPECT_EQ(GameStatic::currentHint, hints + GameConfig::num_hint_bonus);
    EXPECT_EQ(ItemController::getNumHintItem(), hints + GameConfig::num_hint_bonus);
    const auto log = Save::getLog(Save::key_log_use_coin_data);
    ASSERT_FALSE(log.empty());
    // Log entries hold text, so the numbers are compared as strings. The remaining coins are those
    // after the payment.
    EXPECT_EQ(log.back()["coin_use"], "5");
    EXPECT_EQ(log.back()["coin_remain"], "7");
}

TEST_F(Controller, APaidRecoveryIsOneCommitSoAKillNeverHalfDoesItNorMakesThePlayerPayTwice) {
    auto owned = std::make_unique<CommitRecordingStore>();
    // Storage takes over the store in the next statement, so a plain pointer is kept to read the
    // commits. It is valid as long as this store stays installed.
    CommitRecordingStore* disk = owned.get();
    platform::Storage::setStore(std::move(owned));
    GameStatic::currentLevel = 2;
    logic->setLevel(2);
    map->_randomMap();
    Save::setPlayerCoin(12);
    ItemController::setHintItem(4);
    ItemController::setRandomItem(6);
    Save::setCountPlayAgain(0);
    GameStatic::countPlayAgain = 0;
    // Puts the running board on disk, so there is a map_data entry to compare with once the game
    // is lost.
    GameStatic::saveGame();
    GameStatic::coin_need_to_recover = GameStatic::getCoinNeedToRecover();
    map->gameOver(true);
    step(0.02f);
    const size_t before = disk->commits.size();
    // A copy, not a reference: the list of commits grows during the recovery and may move its
    // elements.
    const CommitRecordingStore::Value lostBoard = disk->commits.back().at("map_data");
    map->recoverLifeOnClick();
    // Without a new commit the loop below would have nothing to check and the test would pass for
    // no reason.
    ASSERT_GT(disk->commits.size(), before);
    // What each of the keys of a recovery holds once it is done.
    const std::map<std::string, CommitRecordingStore::Value> done = {
        {"player_coin", 7}, {"count_play_again", 1}, {"num_item_type_0", 14}, {"num_item_type_1", 16}};
    // Looks at each commit made during the recovery, not just the last. Finished values are 12 - 5
    // = 7 coins, 0 + 1 replays, and 4 + 10 and 6 + 10 items; a count of 1 to 3 matching keys means
    // a recovery cut in half.
    for (size_t i = before; i < disk->commits.size(); ++i) {
        const auto& commit = disk->commits[i];
        size_t changed = 0;
        for (const auto& [key, value] : done) {
            auto it = commit.find(key);
            // The variants compare type and value, so a count stored as text or float would not
            // pass as changed.
            if (it != commit.end() && it->second == value) ++changed;
        }
        const bool hasLog = commit.count("log_use_coin_data") > 0;
        SCOPED_TRACE("commit " + std::to_string(i - before));
        // A kill after this commit finds all of the recovery or none of it.
        EXPECT_TRUE(changed == 0 || changed == done.size()) << changed << " of " << done.size();
        // The entry in the coin log belongs to the same step as the payment: never a log without a
        // payment, nor a payment without its log.
        EXPECT_EQ(hasLog, changed == done.size());
        // Before the payment the lost game stays as it was: no free restarted board.
        if (changed == 0) {
            EXPECT_TRUE(commit.at("map_data") == lostBoard);
        }
        if (changed == done.size()) {
            // ...and a game that goes on: the restarted board with its full time, continuable.
            const std::string& text = std::get<std::string>(commit.at("map_data"));
            const auto root = SavedGame::parse(text);
            ASSERT_TRUE(root) << text;
            // The board text alone is not enough. The mark that the game can be continued must be
            // in the same commit, or the player would have paid for a game that is not offered
            // again.
            EXPECT_EQ(std::get<int>(commit.at("can_continue")), 1);
        }
    }
    EXPECT_EQ(Save::getPlayerCoin(), 7);
    EXPECT_EQ(ItemController::getNumHintItem(), 14);
}

TEST_F(Controller, ARecoveryAfterAShopPurchaseKeepsTheBoughtHints) {
    GameStatic::currentLevel = 2;
    logic->setLevel(2);
    map->_randomMap();
    // The level starts with 5 hints. The purchase below happens after that, so a recovery that
    // went back to the number at the start would lose the 10 that were bought.
    ItemController::setHintItem(5);
    Save::setPlayerCoin(20);
    // The shop's 10 hints for 10 coins, bought during the game.
    platform::GameObject* entry = platform::GameObject::create("ShopEntry");
    auto* shop = entry->addComponent<ItemShop>();
    shop->itemShopBase = ItemShopBase(1, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, 10, 10, 0, "hints");
    shop->onClick();
    // Checks the purchase by itself first, 5 + 10 hints and 20 - 10 coins, so a failure further
    // down points to the recovery.
    ASSERT_EQ(ItemController::getNumHintItem(), 15);
    ASSERT_EQ(Save::getPlayerCoin(), 10);
    GameStatic::coin_need_to_recover = GameStatic::getCoinNeedToRecover();
    map->gameOver(true);
    step(0.02f);
    map->recoverLifeOnClick();
    EXPECT_EQ(ItemController::getNumHintItem(), 15 + GameConfig::num_hint_bonus);
    EXPECT_EQ(GameStatic::currentHint, 15 + GameConfig::num_hint_bonus);
    // 10 coins were left after the purchase and the recovery costs 5.
    EXPECT_EQ(Save::getPlayerCoin(), 5);
}

TEST_F(Controller, NextLevelStartsTheLevelAboveUnlessPastTheLast) {
    GameStatic::currentLevel = 4;
    logic->setLevel(4);
    map->_randomMap();
    map->nextLevel();
    EXPECT_EQ(logic->level, 5);
    EXPECT_EQ(GameStatic::currentLevel, 5);
    EXPECT_EQ(map->mapState, State::playing);
    // The limit is put below the current level 5, so there is no level to go on to and the call
    // must leave the level as it is.
    GameStatic::maxLevel = 3;
    map->nextLevel();
    EXPECT_EQ(logic->level, 5);
}

// A level whose free cells cannot be dealt in pairs is a level that cannot be started: no clock
// runs, nothing is saved, the player is told and the level list comes back.
TEST_F(Controller, ALevelWhoseFreeCellsAreOddIsNotStarted) {
    bool listShown = false;
    platform::SceneManager::registerScene("LevelSence", [&listShown](platform::SceneBuilder& b) {
        b.step([&listShown] { listShown = true; });
    });
    // With no loading function and no popup set, the test can look for the list among the
    // registered scenes and for the message in the last toast.
    GameStatic::loadThroughLoading = nullptr;
    GameStatic::messagePopup = nullptr;
    auto* bar = platform::GameObject::create("TimeBar")->addComponent<TimeBar>();
    GameStatic::timeBar = bar;
    Save::saveMapData("");
    GameStatic::currentLevel = 1;
    logic->setLevel(1);
    // The bar must be running at this point, or finding it stopped later would not show that the
    // failed start stopped it.
    ASSERT_TRUE(bar->isRun);
    // 8 rows of 16 make 128 cells, and one stone leaves 127 for tiles, which cannot be dealt in
    // pairs.
    level().list_block_stone_fixed = {Vec2(3, 3)};
    map->_randomMap();
    EXPECT_TRUE(platform::Log::contains("Amount of pieces must be even"));
    EXPECT_TRUE(map->levelNotStarted);
    EXPECT_TRUE(map->isGameOver);
    EXPECT_FALSE(bar->isRun);
    // A second of frames shows that the time really stands still and was not just zero at the
    // moment of the failure.
    run(1.0f);
    EXPECT_EQ(bar->currentTime, 0.0f);
    EXPECT_EQ(Save::getMapData(), "");  // no game of an empty board to continue
    EXPECT_EQ(lastToastText(), StringUtils::error());
    // The change of scene takes some frames. The wait ends as soon as the list is up and gives up
    // after 200 steps, 4 s, so a failure cannot hang the test.
    for (int i = 0; i < 200 && !listShown; ++i) step();
    EXPECT_TRUE(listShown);
    GameStatic::timeBar = nullptr;
}

// The top bar behind the error message names the level that could not be started, with no time
// of the level played before it.
TEST_F(Controller, ANextLevelThatCannotBeLoadedIsTheLevelTheTopBarShows) {
    GameStatic::loadThroughLoading = nullptr;
    auto* bar = platform::GameObject::create("TimeBar")->addComponent<TimeBar>();
    GameStatic::timeBar = bar;
    auto* scores = platform::GameObject::create("ScoreBar")->addComponent<ScoreBar>();
    logic->scoreBar = scores;
    GameStatic::currentLevel = 4;
    logic->setLevel(4);
    map->_randomMap();
    ASSERT_EQ(scores->level, 4);
    ASSERT_TRUE(bar->isRun);
    // Changed after level 4 has loaded, so it is the next level alone that fails.
    GameStatic::currentMode = 7;  // no such mode: the next level cannot be read
    map->nextLevel();
    // The mode is static, so it is put back right after the call, before a failing check could end
    // the test early.
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    EXPECT_TRUE(map->levelNotStarted);
    EXPECT_EQ(scores->level, 5);
    // The step to level 5 is made even though its data could not be read, and the logic, the
    // game's state and the bar agree on the number.
    EXPECT_EQ(logic->level, 5);
    EXPECT_EQ(GameStatic::currentLevel, 5);
    EXPECT_FALSE(bar->isRun);
    EXPECT_EQ(bar->currentTime, 0.0f);
    GameStatic::timeBar = nullptr;
}

// A paid recovery restarts the level; when the level can no longer be read the player pays nothing.
TEST_F(Controller, ARecoveryWhoseLevelCannotBeStartedAgainCostsNothing) {
    GameStatic::loadThroughLoading = nullptr;
    GameStatic::currentLevel = 2;
    logic->setLevel(2);
    map->_randomMap();
    Save::setPlayerCoin(12);
    GameStatic::countPlayAgain = 0;
    GameStatic::coin_need_to_recover = GameStatic::getCoinNeedToRecover();
    map->gameOver(true);
    step(0.02f);
    // The level was readable when it was first dealt and stops being so just before the click, so
    // the restart inside the recovery is what fails.
    GameStatic::currentMode = 7;
    map->recoverLifeOnClick();
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    EXPECT_TRUE(map->levelNotStarted);
    // The player has enough coins, so the untouched 12 show that the payment waits for a level
    // that has started. The replay count likewise stays at 0.
    EXPECT_EQ(Save::getPlayerCoin(), 12);
    EXPECT_EQ(GameStatic::countPlayAgain, 0);
}

TEST_F(Controller, ThePictureSetChangeCyclesThroughTheThreeSets) {
    layText({"", "", "", "", "", "", "", "aabb"});
    Save::usePack(0);
    std::vector<int> seen;
    // One call more than there are sets, so the order is seen to wrap: 1, 2, back to 0, then 1
    // again.
    for (int i = 0; i < 4; ++i) {
        map->changeUI();
        seen.push_back(Save::getUsedPack());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(Save::getTutorialChangeUI(), 1);
}

TEST_F(Controller, DeveloperKeysDoNothingUnlessSwitchedOn) {
    layText({"", "", "", "", "", "", "", "aa.bb"});
    map->changeState(State::playing);
    map->getNumberPieceCanEat();
    ASSERT_FALSE(map->DEBUG);
    platform::Input::injectKeyDown("a");
    step();
    // Longer than a removal takes, so a pair taken by the key would be gone and scored by now.
    run(0.8f);
    EXPECT_EQ(map->MAP[1][1], 0);
    EXPECT_EQ(logic->score, 0);

    map->DEBUG = true;
    // The same key on the same board now takes a pair. The silence above was therefore due to the
    // switch, not to a board without moves.
    platform::Input::injectKeyDown("a");
    step();
    run(0.8f);
    EXPECT_EQ(logic->score, 10);
    platform::Input::injectKeyDown("e");
    step();
    EXPECT_EQ(Save::getMapData(), "");
}

}  // namespace

namespace {

// A level that cannot be loaded never crashes the board: nothing is dealt, taps are ignored, the
// player is told and the level list comes back.
TEST(ControllerSetup, ALevelThatCannotBeLoadedLeadsBackToTheLevelList) {
    // This test builds its world by hand, without the fixture, because the fixture lays the board
    // and supplies a level record. Here the board has to start with neither and meet the
    // unreadable level by itself.
    platform::Log::setEcho(false);
    platform::Log::clearRecent();
    platform::Engine::initForTests();
    platform::Storage::useMemoryStore();
    platform::Input::setScreenSize(1280, 720);
    registerTilePieceTemplates();
    bool listShown = false;
    platform::SceneManager::registerScene("LevelSence", [&listShown](platform::SceneBuilder& b) {
        b.step([&listShown] { listShown = true; });
    });
    GameStatic::loadThroughLoading = nullptr;
    // Must be set before the first frame, in which the components start.
    GameStatic::currentMode = 7;  // no such mode
    GameStatic::maxLevel = 29;
    platform::GameObject::create("Main Camera")->addComponent<platform::Camera>();
    platform::GameObject* board = platform::GameObject::create("Map");
    Map* map = board->addComponent<Map>();
    LogicLevel* logic = board->addComponent<LogicLevel>();
    // Controller and logic point at each other, and both links must be in place before the engine
    // steps.
    map->logicLevel = logic;
    logic->map = map;
    // A few frames for the components to start and for the failed load to be noticed.
    for (int i = 0; i < 5; ++i) platform::Engine::step(0.02f);
    EXPECT_TRUE(map->isGameOver);
    EXPECT_TRUE(platform::Log::contains("The level cannot be started: unknown mode 7"));
    EXPECT_FALSE(logic->levelData);
    // No tile was dealt, not even part of a board.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(map->MAP[r][c], -1);
    for (int i = 0; i < 200 && !listShown; ++i) platform::Engine::step(0.02f);
    EXPECT_TRUE(listShown);
    // There is no TearDown here, so the static mode and the engine's objects are put back by hand
    // for the tests that follow.
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    platform::Engine::initForTests();
}

}  // namespace
