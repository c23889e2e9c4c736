// The level countdown under a fixed time step (stars, warning, time-out), the time bonus, the
// rewards and the level completion, and the small score and level displays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "board/Map.h"
#include "level/LevelData.h"
#include "session/LogicLevel.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "session/SoundSystem.h"
#include "common/GameConfig.h"
#include "session/DailyChallenge.h"
#include "session/GameStatic.h"
#include "session/InfoBar.h"
#include "session/ItemController.h"
#include "session/ResultBar.h"
#include "session/Save.h"
#include "session/ScoreBar.h"
#include "common/Texts.h"
#include "session/TimeBar.h"
#include "session/TimeCountDown.h"
#include "session/TimeTextBar.h"

using platform::GameObject;

namespace {

// Builds a bar with three star markers and a board linked to a level component, without starting a
// level. GameStatic and Map::ins are global, so both ends of a test set or clear them.
class Timer : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        // Comes before any object is created, because resetting the engine afterwards would take
        // the fixture's objects with it.
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::currentLevel = 1;
        GameStatic::currentScore = 0;
        GameStatic::maxLevel = 29;
        GameStatic::mapData.reset();
        barObj = GameObject::create("TimeBar");
        // No test hands these markers to the bar; the name Star1 to Star3 is the only link between
        // them, and markerShown uses the same names.
        for (int k = 1; k <= 3; ++k) GameObject::create("Star" + std::to_string(k), barObj);
        bar = barObj->addComponent<TimeBar>();
        GameObject* boardObj = GameObject::create("Map");
        map = boardObj->addComponent<Map>();
        // The running level tells the session what the board reports (the lost level's log). The
        // board is laid out by hand, so no level starts and the timer keeps the test's time.
        logic = boardObj->addComponent<LogicLevel>();
        // Board and level point at each other: the board reports a time-out through this link, and
        // the level reaches the board through its own.
        map->logicLevel = logic;
        logic->map = map;
        map->LMap(10, 18);
        Map::ins = map;
        GameStatic::timeBar = bar;
    }
    void TearDown() override {
        GameStatic::dailyDay.reset();
        // The static pointers are cleared before the engine reset, so none is left pointing at an
        // object of the finished test.
        Map::ins = nullptr;
        GameStatic::timeBar = nullptr;
        platform::Engine::initForTests();
    }
    bool markerShown(int k) const { return barObj->findChild("Star" + std::to_string(k))->activeSelf(); }
    // Counts every record of the level log, wins included; it equals the number of lost levels
    // only in tests that complete none.
    size_t lostLogs() const { return Save::getLog(Save::key_log_level_data).size(); }

    // The engine owns these objects, and the fixture only borrows them between SetUp and TearDown.
    GameObject* barObj = nullptr;
    TimeBar* bar = nullptr;
    Map* map = nullptr;
    LogicLevel* logic = nullptr;
};

TEST_F(Timer, StarsAreLostOneByOneJustAfterTheirThresholds) {
    bar->startBar(100);
    // Thresholds are seconds since the start of the level, not seconds left: the first star goes
    // once more than 20 s have passed.
    bar->setTarget(20, 40, 60);
    struct Step {
        float elapsed;  // after this many seconds
        int stars;
    };
    // 0.5 s steps land exactly on the thresholds, where no star is lost yet.
    const Step steps[] = {{19.5f, 3}, {20.0f, 3}, {20.5f, 2}, {40.0f, 2}, {40.5f, 1}, {60.0f, 1}, {60.5f, 0}};
    // 0.5 has an exact binary form, so neither this sum nor the bar's own time picks up a rounding
    // error that could shift a threshold.
    float t = 0;
    for (const Step& s : steps) {
        while (t < s.elapsed) {
            bar->step(0.5f);
            t += 0.5f;
        }
        EXPECT_EQ(bar->getNumStar(), s.stars) << "after " << s.elapsed << " s";
        // Markers vanish from Star1 upwards: with 2 stars left k > 1 holds for markers 2 and 3,
        // and with none left no marker is shown.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(markerShown(k), k > 3 - s.stars) << "marker " << k;
    }
    EXPECT_TRUE(bar->isRun);
    EXPECT_EQ(lostLogs(), 0u);
}

// The bar runs down in steps of about a pixel of its width: its picture changes a few times a second
// on a long level, not on every frame, and it never shows less time than is left.
TEST_F(Timer, TheBarsFillRunsDownInSmallStepsNotOnEveryFrame) {
    GameObject* fillObj = platform::ui::image(barObj, "Fill", "");
    // The picture is optional for the bar, as the other tests run without one, so it is attached
    // by hand before the bar starts.
    bar->fillImage = fillObj->getComponent<platform::UIImage>();
    ASSERT_NE(bar->fillImage, nullptr);
    bar->startBar(470);
    EXPECT_EQ(bar->fillImage->fillAmount, 1.0f);
    std::set<float> shown;
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty of these frames make one second of the level, which goes from 470 s to 469 s left.
        bar->step(1.0f / 60.0f);
        const float fill = bar->fillImage->fillAmount;
        const float left = bar->currentTime / bar->totalTime;
        // The fill is rounded up to a whole step, hence never below the true share and less than
        // one step above it; the small extra allows for float rounding.
        EXPECT_GE(fill, left);
        EXPECT_LT(fill, left + 1.0f / TimeBar::kFillSteps + 1e-6f);
        shown.insert(fill);
    }
    EXPECT_LE(shown.size(), 3u);  // 470 s over 1024 steps: one step every 0.46 s
    struct Case {
        float left, total, fill;
    };
    // The edges of the rounding: more time than the total is held at 1, negative time at 0, a tiny
    // rest of 0.001 s still shows one whole step, and a total of 0 gives 0 instead of a division
    // by zero.
    for (const Case& c : {Case{100, 100, 1.0f}, Case{150, 100, 1.0f}, Case{50, 100, 0.5f}, Case{0, 100, 0.0f},
                          Case{-3, 100, 0.0f}, Case{0.001f, 100, 1.0f / 1024}, Case{10, 0, 0.0f}})
        EXPECT_FLOAT_EQ(TimeBar::fillFor(c.left, c.total), c.fill) << c.left << " of " << c.total;
}

// Between two changes of what it shows the running bar needs no frame: it asks for one when the
// next is due (the clock's next second, with the fill's steps since; a star lost; the end).
TEST_F(Timer, TheBarAsksForAFrameOnlyWhenWhatItShowsNextChanges) {
    struct Case {
        const char* what;
        // The time left goes to startBar as its second argument, star1 is a threshold in elapsed
        // seconds, and expected is the wait until the next change.
        float total, left, star1, expected;
    };
    // A total of 2048 s makes one fill step last 2 s, so the clock's second comes first. With
    // 1000.9 s left, 1047.1 s have passed and the star at 1047.7 s is due in 0.6 s, ahead of the
    // clock's 0.9 s. With a total of 100 s a fill step comes about every 0.1 s, yet the bar still
    // waits 0.3 s for the clock.
    const Case cases[] = {
        {"the clock's next second", 2048, 1001.5f, 20, 0.5f},
        {"a star lost", 2048, 1000.9f, 1047.7f, 0.6f},  // the first star goes at 1000.3 s left
        {"not the fill's next step, which waits for the clock", 100, 50.3f, 20, 0.3f},
        {"the last minute's warning", 2048, 60.25f, 20, 0.25f},
        {"the end", 2048, 0.25f, 20, 0.25f},
    };
    for (const Case& c : cases) {
        bar->startBar(c.total, c.left);
        // Where star1 is 20, that threshold already lies behind the time passed, so it cannot be
        // the next change.
        bar->setTarget(c.star1, 1500, 1800);
        EXPECT_NEAR(bar->secondsToNextChange(), c.expected, 1e-3) << c.what;
    }
    // Running, it asks the frame loop for that moment and for no frame before it.
    bar->startBar(2048, 1001.5f);
    bar->setTarget(20, 1500, 1800);
    platform::Engine::step(0.02f);
    platform::Engine::step(0.02f);
    // The Rest rate means that no frame is wanted before wakeAt.
    EXPECT_EQ(platform::FrameLoop::demand().rate, platform::FrameDemand::Rate::Rest);
    // wakeAt is a point on the real-time clock while secondsToNextChange is a duration, so the
    // current time is added before comparing.
    EXPECT_NEAR(platform::FrameLoop::demand().wakeAt,
                platform::Time::realtimeSinceStartup() + bar->secondsToNextChange(), 1e-3);
}

// A play screen with only its clock running, in a window paced as the engine paces it (each frame
// when FrameLoop::secondsUntilDue says, on the test's clock): it draws one frame a second, the
// clock's, and every frame it draws shows a new picture. The wall clock's own wake, out of step
// with the level's seconds, and a second look after each scheduled change would draw as much again.
TEST_F(Timer, ARestingPlayScreenDrawsOnlyTheClocksSeconds) {
    using platform::FrameDemand;
    using platform::FrameLoop;
    platform::Input::setScreenSize(1280, 720);
    // The picture is compared below through the draw list, so this test needs a camera and a
    // canvas, which the fixture does not create.
    GameObject::create("Main Camera")->addComponent<platform::Camera>();
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<platform::Canvas>();
    GameObject* fill = platform::ui::image(canvas, "TimeFill", "bar_time_fill");
    platform::ui::rect(fill)->setAnchor({0.5f, 0.5f}, {0, 0}, {1000, 20});
    bar->fillImage = fill->getComponent<platform::UIImage>();
    bar->fillImage->fill = platform::UIImage::Fill::Horizontal;
    bar->secondsText = platform::ui::text(canvas, "TimeText", "", 24)->getComponent<platform::UIText>();
    bar->startBar(100, 99.7f);  // the level's seconds turn 0.7 s past each second of the test's clock
    bar->setTarget(20, 50, 80);  // no star is lost in the 12 s the test runs
    // Gives how far the wall clock is into its current second. It turns when t + 0.4 is whole, so
    // at 0.6 s past each second of the test's clock, deliberately apart from the level's 0.7 s.
    const auto wallPhase = [](double t) { return std::fmod(t + 0.4, 1.0); };  // the wall clock's 0.6 s

    // Used only to build draw lists, never to draw, so it gets no real target.
    platform::Renderer renderer{nullptr};
    platform::DrawList last, now;
    FrameDemand asked;
    asked.full();  // a start asks for its first frames
    double start = platform::Time::realtimeSinceStartup();
    int frames = 0, changed = 0;
    // One turn of the loop without any sleeping: ask how long to wait, run a frame that long, move
    // the test's clock by it, compare the new picture with the last one, report the result and
    // take the next demand.
    const auto frame = [&] {
        // Uses the demand left by the previous frame, so the very first call depends on the full
        // demand set up above.
        const double wait = FrameLoop::secondsUntilDue(asked, start, start, wallPhase(start));
        const bool scheduled = FrameLoop::wokeAsScheduled(asked, start + wait);
        // The whole wait becomes the frame's time, so a rest of one second passes in the level as
        // one second; the flag tells the loop that the frame ends a rest.
        FrameLoop::runFrame(static_cast<float>(wait), asked.rate == FrameDemand::Rate::Rest);
        start += wait;
        renderer.buildDrawList(now);
        const bool differs = !platform::Renderer::samePicture(now, last);
        // The list just built becomes the one to compare with next time, and the older one is
        // handed back to be filled again.
        std::swap(now, last);
        // Has to come before demand() is read, so that the loop can take into account whether this
        // frame changed anything.
        FrameLoop::pictureDrawn(differs, scheduled);
        asked = FrameLoop::demand();
        ++frames;
        changed += differs ? 1 : 0;
    };
    while (start < 2.0) frame();  // the start's frames
    // Drops the frames of the first two seconds, when the start may still ask for more than one a
    // second.
    frames = changed = 0;
    const double from = start;
    while (start < from + 10.0 - 1e-6) frame();
    EXPECT_EQ(frames, 10) << "frames run over 10 s";
    EXPECT_EQ(changed, frames) << "frames that showed a new picture";
    // The last picture must also be the right one: a bar that drew once a second but showed a late
    // time would pass the two counts above.
    EXPECT_EQ(bar->secondsText->text, TimeBar::clockText(bar->currentTime));
}

TEST_F(Timer, OneLongFrameCanDropSeveralStars) {
    bar->startBar(100);
    bar->setTarget(10, 15, 80);
    // One step of 16 s passes the thresholds at 10 and 15 but not the one at 80, so two of the
    // three stars go together.
    bar->step(16);
    EXPECT_EQ(bar->getNumStar(), 1);
    EXPECT_FALSE(markerShown(1));
    EXPECT_FALSE(markerShown(2));
    EXPECT_TRUE(markerShown(3));
}

TEST_F(Timer, RunningOutReportsTheTimeOutOnceAndEndsWithNoStar) {
    bar->startBar(30);
    bar->setTarget(5, 10, 20);
    // The countdown itself runs on the frame step with the smoothed frame time.
    for (int i = 0; i < 1600 && bar->isRun; ++i) platform::Engine::step(0.02f);
    EXPECT_FALSE(bar->isRun);
    // The last step may overshoot, so the raw time can be a little below zero, while getTimeRemain
    // below has to answer 0.
    EXPECT_LE(bar->currentTime, 0.0f);
    EXPECT_EQ(bar->getNumStar(), 0);
    EXPECT_TRUE(map->isGameOver);
    EXPECT_TRUE(map->deadTypeTimeOver);
    EXPECT_EQ(lostLogs(), 1u);
    // Another second of frames after the end, in which a bar that reported on every frame at zero
    // would add more records.
    for (int i = 0; i < 50; ++i) platform::Engine::step(0.02f);
    EXPECT_EQ(lostLogs(), 1u);
    EXPECT_EQ(bar->getTimeRemain(), 0);
}

TEST_F(Timer, ATimeOutInTheSameFrameAsEveryThresholdStillReportsOnce) {
    bar->startBar(10);
    bar->setTarget(2, 4, 6);
    // 11 s pass the thresholds at 2, 4 and 6 and also the end at 10, so losing the stars and
    // running out are handled within a single step.
    bar->step(11);
    EXPECT_FALSE(bar->isRun);
    EXPECT_EQ(bar->getNumStar(), 0);
    EXPECT_EQ(lostLogs(), 1u);
}

TEST_F(Timer, LastMinuteWarningSoundsOnceAndAtOnceForAResumeBelowAMinute) {
    // The bar starts its warning through the sound system, which has to exist before the music can
    // be checked.
    SoundSystem* sound = SoundSystem::ensure();
    ASSERT_NE(sound, nullptr);
    bar->startBar(300, 45);  // resumed with 45 s left
    bar->step(0.02f);
    EXPECT_TRUE(bar->_isTrigger1MinSound);
    // The warning is a change of music, so the current track shows whether it has sounded.
    EXPECT_EQ(sound->currentMusic(), sound->time_tick);
    // Puts the earlier music back; if the bar triggered the warning again during the next 2 s, the
    // ticking would return and be noticed.
    sound->play_music_back();
    for (int i = 0; i < 100; ++i) bar->step(0.02f);
    EXPECT_NE(sound->currentMusic(), sound->time_tick);  // not sounded again

    // Starting the bar again re-arms the warning, which the first half of the test has used up.
    bar->startBar(100);
    for (int i = 0; i < 199; ++i) bar->step(0.2f);  // 39.8 s gone, 60.2 left
    EXPECT_FALSE(bar->_isTrigger1MinSound);
    // Goes from about 60.2 s left to about 59.8 s, crossing the minute in one step. The values
    // keep clear of 60 itself, where summing 0.2 repeatedly would make the result depend on
    // rounding.
    bar->step(0.4f);
    EXPECT_TRUE(bar->_isTrigger1MinSound);
}

TEST_F(Timer, PauseAndContinueKeepTheRemainingTime) {
    bar->startBar(50);
    for (int i = 0; i < 10; ++i) platform::Engine::step(0.1f);
    const float before = bar->currentTime;
    bar->pause();
    for (int i = 0; i < 30; ++i) platform::Engine::step(0.1f);
    // Compared exactly: a paused bar must not take off even a tiny amount.
    EXPECT_EQ(bar->currentTime, before);
    bar->continueRun();
    platform::Engine::step(0.1f);
    EXPECT_LT(bar->currentTime, before);
}

TEST_F(Timer, MarkersSitBetweenTheEndsByThreshold) {
    // The two ends are set before setTarget, since the markers are placed between them according
    // to the thresholds.
    GameObject* s = GameObject::create("Start", barObj);
    GameObject* e = GameObject::create("End", barObj);
    bar->start_ = platform::ui::rect(s);
    bar->end_ = platform::ui::rect(e);
    bar->start_->anchoredPosition = {200, 5};
    bar->end_->anchoredPosition = {-200, 5};
    bar->startBar(100);
    bar->setTarget(0, 25, 100);
    auto at = [&](int k) {
        return platform::ui::rect(barObj->findChild("Star" + std::to_string(k)))->anchoredPosition;
    };
    EXPECT_EQ(at(1), platform::Vector2(200, 5));
    // The marker's share is its threshold over the total time: 25 of 100 moves it a quarter of the
    // way from 200 to -200, so 200 - 0.25 x 400 = 100. Threshold 0 sits on the start and 100 on
    // the end.
    EXPECT_EQ(at(2), platform::Vector2(100, 5));
    EXPECT_EQ(at(3), platform::Vector2(-200, 5));
}

// ------------------------------------------------------------------------------ score

class Score : public Timer {
  protected:
    // The base set-up runs first because it creates the board and the bar that are linked here.
    void SetUp() override {
        Timer::SetUp();
        logic = map->gameObject()->addComponent<LogicLevel>();
        logic->map = map;
        logic->timeBar = bar;
        map->logicLevel = logic;
        logic->levelData = std::make_unique<LevelData>();
        LevelData& d = *logic->levelData;
        // Placeholder times for a level of 300 s; tests that depend on the star times set their
        // own.
        d.time_dead = 300;
        d.time_star1 = 200;
        d.time_star2 = 150;
        d.time_star3 = 100;
    }
    // Restarts the bar with the given time left out of 300 s and asks for the bonus, which is
    // worked out from the bar's remaining time and the level's star times.
    int bonusWith(float remaining) {
        bar->startBar(300, remaining);
        return logic->getScoreBonus();
    }
    // Hides the field of the same name in Timer. Code in this fixture and its tests sees this
    // component, the one SetUp has linked to the map.
    LogicLevel* logic = nullptr;
};

// For the bonus the star times are compared with the seconds left, while setTarget measures its
// thresholds from the start of the level.
TEST_F(Score, TimeBonusByRemainingTime) {
    struct Case {
        float remaining;
        int bonus;
    };
    // Remaining seconds above star3 = 100 count 4 each, those between star2 = 50 and 100 count 2,
    // those between star1 = 20 and 50 count 1.
    logic->levelData->time_star1 = 20;
    logic->levelData->time_star2 = 50;
    logic->levelData->time_star3 = 100;
    const Case cases[] = {
        {0.9f, 0},                              // whole seconds left: 0
        {0.0f, 0},     {-3.0f, 0}, {19.0f, 0},  // below every threshold
        {20.0f, 0},                             // equal to the lowest: contributes 0
        {35.7f, 15},                            // T = 35: (35 - 20) x 1
        {50.0f, 30},                            // equal to the middle one: 0 + (50 - 20)
        {70.0f, 70},                            // (70 - 50) x 2 + 30
        {100.0f, 130},                          // equal to the top one: 0 + 100 + 30
        {130.0f, 250},                          // (130 - 100) x 4 + 130
    };
    for (const Case& c : cases) EXPECT_EQ(bonusWith(c.remaining), c.bonus) << c.remaining << " s left";
}

TEST_F(Score, SetScoreRefreshesTheSessionAndBothDisplays) {
    GameObject* sb = GameObject::create("ScoreBar");
    auto* score = sb->addComponent<ScoreBar>();
    score->scoreTxt = platform::ui::text(sb, "S", "", 20)->getComponent<platform::UIText>();
    score->levelTxt = platform::ui::text(sb, "L", "", 20)->getComponent<platform::UIText>();
    // InfoBar writes to the text on its own object, so the component is added to the text object
    // itself.
    GameObject* ib = platform::ui::text(nullptr, "Info", "", 20);
    auto* info = ib->addComponent<InfoBar>();
    logic->scoreBar = score;
    logic->infoBar = info;
    score->setLevel(3);
    info->SetLevel(3);
    // setScore replaces the score and updateScore adds to it, hence 110 + 10 = 120 in every place
    // checked below.
    logic->setScore(110);
    logic->updateScore(10);
    EXPECT_EQ(logic->getScore(), 120);
    EXPECT_EQ(GameStatic::currentScore, 120);
    EXPECT_EQ(score->scoreTxt->text, "120");
    // The 29 is GameStatic::maxLevel, set by the base fixture.
    EXPECT_EQ(score->levelTxt->text, "3/29");
    EXPECT_EQ(ib->getComponent<platform::UIText>()->text, "Level\n3 \n\nScore\n120");
}

TEST_F(Score, RewardsFollowTheStarsAndShowTheirLines) {
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    // Starting from "stale" shows that the line really is rewritten, also for a reward that was
    // not won, which must read "+0".
    result->txtHint = platform::ui::text(panel, "H", "stale", 20)->getComponent<platform::UIText>();
    result->txtRandom = platform::ui::text(panel, "R", "stale", 20)->getComponent<platform::UIText>();
    logic->resultBar = result;
    ItemController::setHintItem(2);
    ItemController::setRandomItem(2);
    ItemController::setEnergyItem(4);
    auto& rewards = logic->levelData->list_reward;
    // After the kind and the amount come four chances, for 0, 1, 2 and 3 stars; with the two stars
    // set up below only the third one counts.
    rewards = {RewardData(Const::REWARD_HINT, 3, 0, 0, 60, 60),   // always with 2 or 3 stars
               RewardData(Const::REWARD_RANDOM, 4, 60, 0, 0, 0),  // never with 2 stars
               RewardData(Const::REWARD_ENERGY, 5, 0, 0, 100, 0),
               RewardData(7, 9, 60, 60, 60, 60)};  // unknown kind: skipped
    bar->startBar(300);
    // 1.5 s pass the threshold at 1 but not the one at 2, which leaves two stars.
    bar->setTarget(1, 2, 1000);
    bar->step(1.5f);  // two stars left
    ASSERT_EQ(bar->getNumStar(), 2);
    // Rewards are drawn by chance, so a fixed seed makes each run draw the same numbers.
    platform::Random::seed(7);
    logic->collectReward();
    // The reward is added to what the player had: 2 + 3 hints and 4 + 5 energy, while the randoms
    // stay at 2.
    EXPECT_EQ(ItemController::getNumHintItem(), 5);
    EXPECT_EQ(ItemController::getNumRandomItem(), 2);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 9);
    EXPECT_EQ(result->txtHint->text, "+3");
    EXPECT_EQ(result->txtRandom->text, "+0");
    EXPECT_EQ(GameStatic::currentHint, 5);  // the session's copy follows every store change
    EXPECT_EQ(GameStatic::currentRandom, 2);
}

TEST_F(Score, CompletingALevelAddsTheBonusShowsTheResultAndSavesTheNextLevel) {
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    logic->resultBar = result;
    GameStatic::currentLevel = 4;
    logic->level = 4;
    logic->score = 200;
    Save::setContinueStatus(1);
    bar->startBar(300, 130);  // 250 bonus (see above), three stars
    logic->levelData->time_star1 = 20;
    logic->levelData->time_star2 = 50;
    logic->levelData->time_star3 = 100;
    // Thresholds beyond the level's 300 s can never be passed, so all three stars stay although
    // 170 s are already gone.
    bar->setTarget(1000, 1000, 1000);
    logic->completeLevel();
    EXPECT_EQ(map->mapState, Map::MapState::result);
    // The 200 points set above plus the time bonus of 250.
    EXPECT_EQ(logic->getScore(), 450);
    // The session and the store both move on to the next level, so continuing after a restart
    // begins at 5.
    EXPECT_EQ(GameStatic::currentLevel, 5);
    EXPECT_EQ(Save::getCurrentLevel(), 5);
    EXPECT_EQ(Save::getCurrentScore(), 450);
    // The finished board is emptied, so that continuing does not bring it back.
    EXPECT_EQ(Save::getMapData(), "");
    EXPECT_TRUE(Save::canContinue());
    EXPECT_TRUE(GameStatic::canShowRatePopup);
    EXPECT_EQ(Save::getNumberLevelPass(), 1);
    EXPECT_EQ(Save::GetBestScore(4, 0), 450);
    EXPECT_EQ(Save::getNumberStarLevel(4), 3);
    // Winning level 4 with stars moves the stored lock to 6.
    EXPECT_EQ(Save::getLevelLock(0), 6);
    EXPECT_EQ(Save::getHighScore(), 0);  // offered only when the game ends
    const auto log = Save::getLog(Save::key_log_level_data);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["status_name"], "Pass");
    EXPECT_FALSE(bar->isRun);
}

TEST_F(Score, CompletingTheLastLevelAddsTheVictoryBonusAndEndsTheGame) {
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    GameObject* next = GameObject::create("Next", panel);
    result->btnNext = next;
    logic->resultBar = result;
    GameStatic::currentLevel = 29;
    logic->score = 1000;
    Save::setContinueStatus(1);
    // Bonuses count whole seconds, so 0.9 s count as 0 and the whole gain comes from the victory.
    bar->startBar(300, 0.9f);  // no time bonus
    logic->completeLevel();
    // 1000 points plus a victory bonus of 5000, added because level 29 equals
    // GameStatic::maxLevel.
    EXPECT_EQ(logic->getScore(), 6000);
    // With no level left to play, the game cannot be continued, its score is offered as a high
    // score and the button to the next level is hidden.
    EXPECT_FALSE(Save::canContinue());
    EXPECT_EQ(Save::getHighScore(), 6000);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(GameStatic::currentLevel, 29);
}

TEST_F(Score, AWinWithNoStarLeavesTheLockAndTheStars) {
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    Save::setLevelLock(4);
    // The first three arguments are stars, score and level. With no star the play count still
    // rises, but the lock and the stored stars stay as they were.
    result->showResult(0, 300, 5, false);
    EXPECT_EQ(Save::getLevelLock(0), 4);
    EXPECT_EQ(Save::getNumberStarLevel(5), 0);
    EXPECT_EQ(Save::getCountLevel(5), 1);
}

TEST_F(Score, TheBestBesideAWonScoreIsTheLevelsBestThisGameIncluded) {
    struct Case {
        int32_t level, score;
        const char* best;
    };
    // The first win of a level is its best; a lower score later leaves the earlier one shown.
    const Case cases[] = {{3, 450, "Best: 450"}, {3, 300, "Best: 450"}, {3, 520, "Best: 520"}, {4, 90, "Best: 90"}};
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    result->txtBest = platform::ui::text(panel, "B", "", 20)->getComponent<platform::UIText>();
    for (const Case& c : cases) {
        // Saves the score before writing the line, which is why a first win already shows itself
        // as the best.
        result->showResult(2, c.score, c.level, false);
        EXPECT_EQ(result->txtBest->text, c.best) << c.level << " " << c.score;
    }
}

TEST_F(Score, ADailyWinPaysOnlyItsCoinTableOnceADay) {
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    result->txtHint = platform::ui::text(panel, "H", "stale", 20)->getComponent<platform::UIText>();
    result->txtRandom = platform::ui::text(panel, "R", "stale", 20)->getComponent<platform::UIText>();
    logic->resultBar = result;
    // The level the daily plays has rewards of every kind; the daily pays none of them.
    logic->levelData->list_reward = {RewardData(Const::REWARD_HINT, 3, 0, 0, 0, 100),
                                     RewardData(Const::REWARD_RANDOM, 4, 0, 0, 0, 100),
                                     RewardData(Const::REWARD_ENERGY, 5, 0, 0, 0, 100)};
    // A fixed date keeps all five wins on the same day.
    const DailyChallenge::Day day = DailyChallenge::dayOf(2026, 12, 24);
    GameStatic::loadDailyChallenge(day);
    ItemController::setHintItem(5);
    ItemController::setRandomItem(5);
    ItemController::setEnergyItem(10);
    Save::setPlayerCoin(100);
    Save::setLevelLock(4);
    // The payment belongs to the first win of the day only; the later rounds would reveal a second
    // payment or a reward taken from the level's list.
    for (int win = 1; win <= 5; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        bar->startBar(300, 130);  // three stars
        bar->setTarget(1000, 1000, 1000);
        logic->completeLevel();
        EXPECT_EQ(ItemController::getNumHintItem(), 5);
        EXPECT_EQ(ItemController::getNumRandomItem(), 5);
        EXPECT_EQ(ItemController::getNumEnergyItem(), 10);
        EXPECT_EQ(result->txtHint->text, "+0");
        EXPECT_EQ(result->txtRandom->text, "+0");
        // The expected sum does not contain the number of the win: the balance is the same after
        // the fifth win as after the first.
        EXPECT_EQ(Save::getPlayerCoin(), 100 + DailyChallenge::rewardCoins(3, 1));
        // A daily win must not unlock regular levels, although it has three stars.
        EXPECT_EQ(Save::getLevelLock(0), 4);
    }
}

TEST_F(Score, TheDailyResultLineIsOneSentenceOfThePlayersLanguage) {
    struct Case {
        std::string language;
        // Holds the coins paid and the length of the streak first; 0 coins selects the line that
        // says the day was already paid.
        DailyChallenge::Outcome outcome;
        std::string line;
    };
    const Case cases[] = {
        {"en", {12, 3, false}, "+12 coins · streak 3"},
        {"en", {0, 1, false}, "Already paid today · streak 1"},
        {"vi", {12, 3, false}, "+12 xu · chuỗi 3 ngày"},
        {"vi", {0, 2, false}, "Hôm nay đã nhận thưởng · chuỗi 2 ngày"},
    };
    GameObject* panel = GameObject::create("Result");
    auto* result = panel->addComponent<ResultBar>();
    result->txtBest = platform::ui::text(panel, "B", "", 20)->getComponent<platform::UIText>();
    result->txtLevel = platform::ui::text(panel, "L", "", 20)->getComponent<platform::UIText>();
    GameStatic::loadDailyChallenge(DailyChallenge::dayOf(2026, 12, 24));
    for (const Case& c : cases) {
        ASSERT_TRUE(Texts::setLanguage(c.language));
        result->showDailyResult(c.outcome, {});
        EXPECT_EQ(result->txtBest->text, c.line);
        // The date is inserted through the text table, so the expected value is built in the
        // language of the case as well.
        EXPECT_EQ(result->txtLevel->text, Texts::format("daily.level", {"2026-12-24"}));
    }
    // The language is global, so it goes back to English for the tests that follow.
    ASSERT_TRUE(Texts::setLanguage("en"));
}

TEST_F(Score, TheScoreBarOfADailyGameSaysItIsTheDailyChallenge) {
    GameObject* sb = GameObject::create("ScoreBar");
    auto* score = sb->addComponent<ScoreBar>();
    auto text = [sb](const char* name) {
        return platform::ui::text(sb, name, "", 20)->getComponent<platform::UIText>();
    };
    score->levelLabel = text("LevelLabel");
    score->levelTxt = text("LevelText");
    score->dailyTxt = text("DailyText");
    score->scoreTxt = text("ScoreText");
    // Switches between a daily and a regular game twice, so that in the second round the daily
    // label has to come back after having been hidden.
    for (const std::string language : {"en", "vi"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Texts::setLanguage(language));
        GameStatic::loadDailyChallenge(DailyChallenge::dayOf(2026, 12, 24));
        // The bar learns that the game is a daily one from GameStatic, not from these arguments,
        // so loadDailyChallenge has to be called first.
        score->setInfo(GameStatic::currentLevel, 0);
        EXPECT_TRUE(score->dailyTxt->gameObject()->activeSelf());
        EXPECT_EQ(score->dailyTxt->text, Texts::get("hud.daily"));
        EXPECT_FALSE(score->levelTxt->gameObject()->activeSelf());
        EXPECT_FALSE(score->levelLabel->gameObject()->activeSelf());
        // A regular game shows its level again.
        GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);
        score->setLevel(3);
        EXPECT_FALSE(score->dailyTxt->gameObject()->activeSelf());
        EXPECT_TRUE(score->levelTxt->gameObject()->activeSelf());
        EXPECT_TRUE(score->levelLabel->gameObject()->activeSelf());
        EXPECT_EQ(score->levelTxt->text, "3/" + std::to_string(GameStatic::maxLevel));
    }
    // The loop ended with Vietnamese, which is still the current language here.
    EXPECT_EQ(Texts::get("hud.daily"), "Thử thách ngày");
    ASSERT_TRUE(Texts::setLanguage("en"));
    EXPECT_EQ(Texts::get("hud.daily"), "Daily challenge");
}

// ------------------------------------------------------------------------------ small displays

TEST_F(Timer, TimeTextBarCountsWholeSecondsUp) {
    GameObject* o = platform::ui::text(nullptr, "Clock", "", 20);
    auto* clock = o->addComponent<TimeTextBar>();
    // 76 steps of 0.02 s make 1.52 s, which shows as 1 and lies well away from the turns at 1 s
    // and 2 s.
    for (int i = 0; i < 76; ++i) platform::Engine::step(0.02f);
    EXPECT_EQ(clock->GetTime(), 1);
    EXPECT_EQ(o->getComponent<platform::UIText>()->text, "1");
    clock->Stop();
    // Another 2 s of frames would bring the count to 3 if Stop did not hold it.
    for (int i = 0; i < 100; ++i) platform::Engine::step(0.02f);
    EXPECT_EQ(clock->GetTime(), 1);
}

TEST_F(Timer, CountDownTextRefreshesPerIntervalAndCallsBackBelowZero) {
    // The countdown measures real time; tied to the frames it passes with the steps below and not
    // with the speed of the machine.
    platform::Time::setRealTimeFollowsFrames(true);
    GameObject* o = platform::ui::text(nullptr, "Count", "", 20);
    auto* count = o->addComponent<TimeCountDown>();
    platform::Engine::step(0.02f);  // created: it takes its text (no time of its own yet)
    count->isTimeFormat = true;
    count->prefixTxt = "in ";
    int calls = 0;
    bool arg = false;
    // StartRun writes the text at once, before any frame runs: 65 s become 1m 5sec after the
    // prefix. The callback changes local variables by reference, so it must not run after the test
    // has ended.
    count->StartRun(65, [&](bool b) {
        ++calls;
        arg = b;
    });
    EXPECT_EQ(o->getComponent<platform::UIText>()->text, "in 1m 5sec");
    for (int i = 0; i < 60; ++i) platform::Engine::step(0.02f);  // 1.2 s
    // 65 - 1.2 leaves about 63.8 s, and the margin up to 64.5 allows for refreshing at intervals.
    EXPECT_LT(count->time, 64.5f);
    EXPECT_EQ(calls, 0);
    // Up to 70 s of frames, more than the roughly 64 s still to go; the loop stops at the first
    // callback.
    for (int i = 0; i < 3500 && calls == 0; ++i) platform::Engine::step(0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(arg);
    for (int i = 0; i < 100; ++i) platform::Engine::step(0.02f);
    // Two more seconds below zero must not call back again.
    EXPECT_EQ(calls, 1);
}

}  // namespace
