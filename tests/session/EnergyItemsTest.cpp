// Item counters (first-run stock, the event's own counters, spending with the toast, the shared
// display version) and the energy refill clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "common/CommonFunction.h"
#include "session/ObjectPool.h"
#include "session/Toast.h"
#include "session/ToastManager.h"
#include "session/EnergyBar.h"
#include "session/EnergyUsing.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "common/StringUtils.h"

using platform::GameObject;
using platform::Storage;

namespace {

// Gives every test an empty memory store, the normal mode and no shared objects. The GameStatic
// fields and the fixed time are static, so a value left by one test would otherwise reach the
// next.
class Items : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        Storage::useMemoryStore();
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::energyBar = nullptr;
        GameStatic::toastPool = nullptr;
        GameStatic::playerInfo = nullptr;
    }
    void TearDown() override {
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        platform::Clock::setFixedNow(std::nullopt);
        platform::Engine::initForTests();
    }
    // The text of the toast shown last, or empty.
    static std::string lastToastText() {
        GameObject* t = ToastManager::lastToast();
        // A toast that has been hidden again counts as none, so a test cannot pass on a message
        // that is no longer on the screen.
        return t && t->activeSelf() ? t->getComponent<Toast>()->infoText : "";
    }
};

TEST_F(Items, FirstReadStoresTheStockAndEnergyBelowOneReadsAsZero) {
    // The version is a static counter that SetUp does not reset, so the test compares differences
    // and not absolute values.
    const int before = ItemController::updateVersion;
    EXPECT_EQ(ItemController::getNumHintItem(), 5);
    EXPECT_EQ(ItemController::getNumRandomItem(), 5);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 10);
    EXPECT_EQ(Storage::getInt("num_item_type_2", 0), 10);
    // Three counters were read for the first time; each stored its stock and raised the version by
    // one.
    EXPECT_EQ(ItemController::updateVersion, before + 3);
    EXPECT_EQ(ItemController::getNumHintItem(), 5);
    EXPECT_EQ(ItemController::updateVersion, before + 3);  // stock stored once
    // Written straight to the store, past the setter, so that the getter's own floor at zero is
    // what gets tested.
    Storage::setInt("num_item_type_2", -3);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 0);
    ItemController::setEnergyItem(-4);
    // The fallback of 1 differs from the expected 0, so a missing key would fail here instead of
    // passing as a stored zero.
    EXPECT_EQ(Storage::getInt("num_item_type_2", 1), 0);
    ItemController::setEnergyItem(-2);
    EXPECT_EQ(Storage::getInt("num_item_type_2", 1), 0);
}

TEST_F(Items, TheEventModeHasItsOwnCounters) {
    // No read comes before this add, so the first-run stock of 5 has to be laid down by the add
    // itself: 5 + 3 = 8, read back further down.
    ItemController::addHintItem(3);  // regular: 5 + 3
    GameStatic::currentMode = Const::GAME_MODE_EVENT;
    EXPECT_EQ(ItemController::getNumHintItem(), 5);
    EXPECT_TRUE(Storage::hasKey("num_item_type_event_0"));
    ItemController::setRandomItem(1);
    // One item is left, so the first spend succeeds and the second is refused without a debt.
    EXPECT_TRUE(ItemController::spendItems(ItemController::random, 1));
    EXPECT_FALSE(ItemController::spendItems(ItemController::random, 1));
    // The hard mode uses the regular counters. 8 and 5 show that nothing set or spent in the event
    // mode reached them.
    GameStatic::currentMode = Const::GAME_MODE_HARD1;
    EXPECT_EQ(ItemController::getNumHintItem(), 8);
    EXPECT_EQ(ItemController::getNumRandomItem(), 5);
}

TEST_F(Items, TheSessionsCopiesFollowEveryStoreChange) {
    ItemController::setHintItem(4);
    EXPECT_EQ(GameStatic::currentHint, 4);
    ItemController::addHintItem(3);
    EXPECT_EQ(ItemController::getNumHintItem(), 7);
    EXPECT_EQ(GameStatic::currentHint, 7);
    ItemController::setRandomItem(1);
    ItemController::addRandomItem(4);
    EXPECT_EQ(GameStatic::currentRandom, 5);
    ASSERT_TRUE(ItemController::spendItems(ItemController::random, 2));
    EXPECT_EQ(GameStatic::currentRandom, 3);
    // 7 + 2147483647 does not fit a 32-bit int; a plain addition would overflow, so the sum has to
    // stop at the largest value.
    ItemController::addHintItem(2147483647);
    EXPECT_EQ(ItemController::getNumHintItem(), 2147483647);  // saturates
    EXPECT_EQ(GameStatic::currentHint, 2147483647);
}

TEST_F(Items, SpendingWithNoneLeftShowsTheToastAndKeepsZero) {
    ItemController::setHintItem(1);
    EXPECT_TRUE(ItemController::useHintItem());
    EXPECT_EQ(ItemController::getNumHintItem(), 0);
    EXPECT_EQ(GameStatic::currentHint, 0);
    // The refusal must leave the count at zero as well as return false; a subtraction before the
    // check would store -1.
    EXPECT_FALSE(ItemController::useHintItem());
    EXPECT_EQ(ItemController::getNumHintItem(), 0);
    EXPECT_EQ(lastToastText(), StringUtils::not_enough_item());
    ItemController::setRandomItem(0);
    EXPECT_FALSE(ItemController::useRandomItem());
    ItemController::setEnergyItem(0);
    EXPECT_FALSE(ItemController::USEEnergyItem());
    EXPECT_EQ(lastToastText(), StringUtils::not_enough_energy());
}

TEST_F(Items, EveryWidgetRedrawsOnTheFrameAfterAChange) {
    ItemController::setHintItem(3);
    // Builds a text object with the counter widget on it and hands back the text, because the test
    // looks at what is drawn and not at the widget's fields.
    auto widget = [](const std::string& name, ItemController::ItemType type) {
        GameObject* o = platform::ui::text(nullptr, name, "", 20);
        auto* w = o->addComponent<ItemController>();
        w->itemType = type;
        return o->getComponent<platform::UIText>();
    };
    platform::UIText* a = widget("HintA", ItemController::hint);
    platform::UIText* b = widget("HintB", ItemController::hint);
    platform::UIText* e = widget("Energy", ItemController::energy);
    platform::Engine::step(0.02f);
    EXPECT_EQ(a->text, "3");
    // Energy was not set in this test, so its widget shows the first-run stock of 10.
    EXPECT_EQ(e->text, "10");
    ASSERT_TRUE(ItemController::useHintItem());
    // Spending changes the stored count and the version at once, but the text waits for the
    // widget's next update. Both hint widgets then follow the one change.
    EXPECT_EQ(a->text, "3");  // not yet
    platform::Engine::step(0.02f);
    EXPECT_EQ(a->text, "2");
    EXPECT_EQ(b->text, "2");
}

TEST_F(Items, UsingEnergyRaisesTheListenersFirstAndStartsTheCountdownBelowThree) {
    platform::Clock::setFixedNow(1'700'000'000);
    ItemController::setEnergyItem(3);
    GameObject* barObj = GameObject::create("EnergyBar");
    auto* bar = barObj->addComponent<EnergyBar>();
    platform::Engine::step(0.02f);
    // The spending code finds the bar through this pointer. It is set after the first step, when
    // the bar has been created and, with 3 energy, stands still.
    GameStatic::energyBar = bar;
    EXPECT_FALSE(bar->isRun);
    GameObject* w = platform::ui::text(nullptr, "Energy", "", 20);
    auto* widget = w->addComponent<ItemController>();
    widget->itemType = ItemController::energy;
    int heard = 0;
    // The listener checks the count from inside the call: it still reads 3 there, so the unit is
    // taken off after the listeners have run. The heard counter proves that this check was
    // reached.
    widget->OnEventUseEnergy.push_back([&] {
        ++heard;
        EXPECT_EQ(ItemController::getNumEnergyItem(), 3);
    });
    EXPECT_TRUE(widget->useEnergyItem());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 2);
    // 3 - 1 = 2 is below the ceiling of 3, so the same call that spends the unit also starts the
    // bar.
    EXPECT_TRUE(bar->isRun);
}

TEST_F(Items, EnergyButtonIsDisabledAtZero) {
    ItemController::setEnergyItem(0);
    GameObject* b = platform::ui::button(nullptr, "Play", "", "Play", nullptr);
    b->addComponent<EnergyUsing>();
    platform::Engine::step(0.02f);
    EXPECT_FALSE(b->getComponent<platform::UIButton>()->interactable);
    // This overload adds a given amount. The step after it is needed because the button updates
    // its state in its frame update.
    ItemController::addEnergyItem(1);
    platform::Engine::step(0.02f);
    EXPECT_TRUE(b->getComponent<platform::UIButton>()->interactable);
}

TEST_F(Items, AddOneEnergyOnlyBelowTheOfflineCeiling) {
    ItemController::setEnergyItem(2);
    // The overload without an amount adds one unit and leaves the version as it was, unlike the
    // stock writes above. At 3 it returns false and adds nothing.
    const int version = ItemController::updateVersion;
    EXPECT_TRUE(ItemController::addEnergyItem());
    EXPECT_EQ(ItemController::updateVersion, version);
    EXPECT_FALSE(ItemController::addEnergyItem());
    EXPECT_EQ(ItemController::getNumEnergyItem(), 3);
}

TEST_F(Items, CoinsAreSavedWithTheirChangeCounterAndShownOnTheDisplay) {
    GameObject* o = platform::ui::text(nullptr, "Coins", "", 20);
    auto* info = o->addComponent<PlayerInfo>();
    Save::setPlayerCoin(12);
    platform::Engine::step(0.02f);
    EXPECT_EQ(o->getComponent<platform::UIText>()->text, "12");
    GameStatic::playerInfo = info;
    // saveCoin writes the coins, raises the change counter by one and redraws the display without
    // a frame in between. The counter reads 1 afterwards, so the plain setPlayerCoin above did not
    // count.
    PlayerInfo::saveCoin(7);
    EXPECT_EQ(Save::getPlayerCoin(), 7);
    EXPECT_EQ(PlayerInfo::getClientCointVersion(), 1);
    EXPECT_EQ(o->getComponent<platform::UIText>()->text, "7");
    // A negative amount is stored and shown as 0, yet it still counts as a change.
    PlayerInfo::saveCoin(-5);
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_EQ(PlayerInfo::getClientCointVersion(), 2);
    EXPECT_EQ(o->getComponent<platform::UIText>()->text, "0");
}

// ------------------------------------------------------------------------------ energy refill

// A present-day time that a 32-bit float holds exactly (a multiple of 128).
constexpr int64_t kBase = 1'700'000'000 - 1'700'000'000 % 128;

// Tests the refill with a period of 900 seconds and a ceiling of 3. updateItemOffline adds a unit
// for each full period since the stored clock, up to the ceiling, moves the clock on and returns
// the seconds left over.
class Energy : public Items {
  protected:
    // No frame is stepped here, so the bar's creation code has not run yet; a test either calls
    // the bar's methods itself or steps the engine to run it.
    EnergyBar* makeBar() {
        GameObject* o = GameObject::create("EnergyBar");
        return o->addComponent<EnergyBar>();
    }
    // The regular energy clock in whole seconds, -1 when there is none.
    static int64_t storedClock() { return Storage::getInt(Save::key_energy_clock, -1); }
};

TEST_F(Energy, AwayFortyFiveMinutesWithOneFillsToThreeNotFour) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(1);
    // 2700 s are three full periods, so 1 + 3 would make 4; the count stops at 3 and the clock
    // still moves up to the present, leaving 0 s over.
    platform::Clock::setFixedNow(kBase + 2700);
    EnergyBar* bar = makeBar();
    EXPECT_EQ(bar->updateItemOffline(), 0.0f);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 3);
    EXPECT_EQ(storedClock(), kBase + 2700);
    EXPECT_FALSE(bar->isRun);
}

TEST_F(Energy, AwayOneThousandSecondsWithNoneGivesOneAndStartsTheBar) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(0);
    // 1000 = 900 + 100: one unit is paid and the clock moves by 900 only, so the 100 s left over
    // still count towards the next unit.
    platform::Clock::setFixedNow(kBase + 1000);
    EnergyBar* bar = makeBar();
    EXPECT_EQ(bar->updateItemOffline(), 100.0f);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 1);
    EXPECT_EQ(storedClock(), kBase + 900);
    EXPECT_TRUE(bar->isRun);
}

TEST_F(Energy, ThreeOrMoreNeverStartTheBarAndTimeNeverRaisesThem) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(7);
    // Ten periods have passed, but 7 is already above the ceiling: the refill neither adds to it
    // nor cuts it down to 3.
    platform::Clock::setFixedNow(kBase + 9000);
    EnergyBar* bar = makeBar();
    bar->updateItemOffline();
    EXPECT_EQ(ItemController::getNumEnergyItem(), 7);
    bar->checkToStartOffline();
    EXPECT_FALSE(bar->isRun);
}

TEST_F(Energy, AtOrAboveTheCeilingTheBarStandsStillAndFull) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(1);
    platform::Clock::setFixedNow(kBase + 300);
    GameObject* o = platform::ui::image(nullptr, "EnergyBar", "");
    auto* bar = o->addComponent<EnergyBar>();
    platform::Engine::step(0.5f);
    ASSERT_TRUE(bar->isRun);
    // 300 s had passed on the stored clock and the frame added 0.5 s, so the bar is filled to
    // 300.5 of 900.
    EXPECT_NEAR(bar->fillImage->fillAmount, 300.5f / 900.0f, 1e-3);
    // A purchase while the bar runs lifts the count to the ceiling or beyond.
    for (int count : {3, 25}) {
        ItemController::setEnergyItem(count);
        bar->startBar();
        platform::Engine::step(0.5f);
        EXPECT_FALSE(bar->isRun) << count;
        const float fill = bar->fillImage->fillAmount;
        // Twenty more seconds of frames must not move the bar. A countdown still running would
        // change the fill here.
        for (int i = 0; i < 20; ++i) platform::Engine::step(1.0f);
        EXPECT_EQ(bar->fillImage->fillAmount, fill) << count;
        EXPECT_EQ(fill, 1.0f) << count;
    }
}

TEST_F(Energy, AClockAheadOfTheDeviceNeverLowersACountAndRestartsAFullPeriod) {
    struct Case {
        double clock;  // the stored energy clock
        int start;
    };
    const double base = static_cast<double>(kBase);
    const double nan = std::nan("");
    // The clocks lie from 640 s ahead to values no integer type holds, and one is not a number.
    // The counts lie on both sides of the ceiling, because only those below 3 start the bar.
    const Case cases[] = {{base + 640, 2},  {base + 1024, 2}, {base + 2816, 0}, {base + 8909, 10},
                          {base + 8909, 1}, {1e30, 10},       {1e30, 2},        {nan, 1}};
    for (const Case& c : cases)
        for (const bool older : {true, false}) {
            // The clock as an older store kept it (a float) and as whole seconds, where it fits.
            if (!older && !(c.clock < static_cast<double>(INT32_MAX))) continue;
            SCOPED_TRACE(std::to_string(c.clock) + " with " + std::to_string(c.start) +
                         (older ? " (float)" : ""));
            // Both forms of the clock are removed, so the one stored next is the one the bar reads
            // and no value from the case before can take its place.
            Storage::deleteKey(Save::key_energy_clock);
            Storage::deleteKey(Save::key_time_energy);
            if (older)
                Storage::setFloat(Save::key_time_energy, static_cast<float>(c.clock));
            else
                Storage::setInt(Save::key_energy_clock, static_cast<int>(c.clock));
            ItemController::setEnergyItem(c.start);
            platform::Clock::setFixedNow(kBase);
            EnergyBar* bar = makeBar();
            bar->txtTime =
                platform::ui::text(nullptr, "EnergyTime", "", 20)->getComponent<platform::UIText>();
            platform::Engine::step(0.0f);  // created: the refill and the countdown
            EXPECT_EQ(ItemController::getNumEnergyItem(), c.start);
            // The clock is pulled back to the present. Left ahead by 8909 s, it would make the
            // player wait that long on top of the normal period.
            EXPECT_EQ(storedClock(), kBase);
            EXPECT_EQ(EnergyBar::getOfflineTimeOver(), 0.0f);
            EXPECT_EQ(bar->isRun, c.start < 3);
            if (c.start < 3) EXPECT_EQ(bar->txtTime->text, "15m 0sec");  // one full period, no more
            // Removes this case's bar so that it does not run on beside the next one. The step
            // takes zero seconds, so no countdown moves.
            GameObject::destroy(bar->gameObject());
            platform::Engine::step(0.0f);
        }
}

TEST_F(Energy, AClockFarInThePastFillsToTheCeilingWithoutOverflow) {
    // With a clock of 0 about 1.9 million periods have passed, and with -1e30 far more than an
    // integer can count, so the number of units must be limited before it is converted or added.
    for (float clock : {-1e30f, -5.0f, 0.0f}) {
        // An older store's float clock, before the whole-second one is written from it.
        Storage::deleteKey(Save::key_energy_clock);
        Storage::setFloat(Save::key_time_energy, clock);
        ItemController::setEnergyItem(1);
        platform::Clock::setFixedNow(kBase);
        EnergyBar* bar = makeBar();
        const float run = bar->updateItemOffline();
        EXPECT_EQ(ItemController::getNumEnergyItem(), 3) << clock;
        EXPECT_GE(run, 0.0f);
        // The time left over must be less than one period, and the new clock must lie close behind
        // the present, or the next call would pay for the same time again.
        EXPECT_LT(run, 900.0f);
        EXPECT_LE(storedClock(), kBase);
        EXPECT_GT(storedClock(), kBase - 1024);
    }
}

TEST_F(Energy, SpendingFromTheCeilingStartsAFullPeriodInStepWithTheStoredClock) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(3);
    platform::Clock::setFixedNow(kBase + 500);
    EnergyBar* bar = makeBar();
    bar->txtTime = platform::ui::text(nullptr, "EnergyTime", "", 20)->getComponent<platform::UIText>();
    platform::Engine::step(0.02f);
    GameStatic::energyBar = bar;
    ASSERT_FALSE(bar->isRun);
    // The player stays on the screen with 3 energy for a while, then spends one.
    const int64_t spent = kBase + 3072;  // a whole float, so the stored clock is exact
    // More than three periods pass at the ceiling. The spend must restart the clock at this
    // moment; with the old one, the unit would come back at once.
    platform::Clock::setFixedNow(spent);
    platform::Engine::step(0.02f);
    ASSERT_TRUE(ItemController::USEEnergyItem());
    EXPECT_TRUE(bar->isRun);
    EXPECT_EQ(storedClock(), spent);
    EXPECT_EQ(bar->currentTime, EnergyBar::getOfflineTimeOver());
    EXPECT_EQ(bar->txtTime->text, "15m 0sec");
    // The device clock and the frames go on together: the unit arrives when the countdown ends.
    int arrivedAt = -1;
    // 9200 tenths are 920 s, enough for one period with some room, so the loop ends even when no
    // unit comes. The device clock gets whole seconds, tenth / 10, while the frames add 0.1 s
    // each.
    for (int tenth = 1; tenth <= 9200 && arrivedAt < 0; ++tenth) {
        platform::Clock::setFixedNow(spent + tenth / 10);
        platform::Engine::step(0.1f);
        // One second of tolerance covers the whole-second device clock. The check stops at 900 s,
        // where the countdown ends and starts over or stands still.
        if (bar->isRun && tenth < 9000) EXPECT_NEAR(bar->currentTime, tenth * 0.1f, 1.0f) << tenth;
        if (ItemController::getNumEnergyItem() == 3) arrivedAt = tenth / 10;
    }
    EXPECT_GE(arrivedAt, 900);
    EXPECT_LE(arrivedAt, 901);
    GameStatic::energyBar = nullptr;
}

TEST_F(Energy, TheRegularAndTheEventCountersKeepTheirOwnClocks) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(0);
    GameStatic::currentMode = Const::GAME_MODE_EVENT;
    ItemController::setEnergyItem(10);
    // 2825 = 3 * 900 + 125, so three units are due for the regular energy, with 125 s left over.
    platform::Clock::setFixedNow(kBase + 2825);
    // An event run: its clock starts from the regular one and moves alone.
    makeBar()->updateItemOffline();
    EXPECT_EQ(ItemController::getNumEnergyItem(), 10);
    EXPECT_TRUE(Storage::hasKey(Save::key_energy_clock_event));
    // The event run may read the regular clock for its start but must leave it in place. Moving it
    // would take the waiting time away from the regular energy.
    EXPECT_EQ(Storage::getFloat(Save::key_time_energy, -1), static_cast<float>(kBase));
    // Back in the regular modes the time away still counts for the regular energy.
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    makeBar()->updateItemOffline();
    EXPECT_EQ(ItemController::getNumEnergyItem(), 3);
    // The clock stands at the last full period and not at the present, so the 125 s left over are
    // kept.
    EXPECT_EQ(storedClock(), kBase + 2700);
    // A store without the event clock starts it from the regular clock.
    Storage::deleteKey(Save::key_energy_clock_event);
    GameStatic::currentMode = Const::GAME_MODE_EVENT;
    ItemController::setEnergyItem(1);
    // 1850 = 2 * 900 + 50, so 1 + 2 = 3. An event clock started from the present instead of the
    // regular clock would give no unit.
    platform::Clock::setFixedNow(kBase + 2700 + 1850);
    makeBar()->updateItemOffline();
    EXPECT_EQ(ItemController::getNumEnergyItem(), 3);
}

TEST_F(Energy, NoStoredClockStartsFromNow) {
    const int64_t now = kBase + 77;  // not a float: a float clock would round
    platform::Clock::setFixedNow(now);
    ItemController::setEnergyItem(1);
    EnergyBar* bar = makeBar();
    platform::Engine::step(0.02f);  // created: refill, start below 3, then the countdown
    // Floats of this size are 128 apart, so kBase + 77 rounds up to kBase + 128. The difference is
    // 77 - 128 = -51, and the elapsed time below becomes 0.
    const float rounding = static_cast<float>(now - static_cast<int64_t>(static_cast<float>(now)));
    // A float rounded ahead of the time counts as now: the countdown never exceeds the period.
    const float elapsed = std::max(0.0f, rounding);
    EXPECT_TRUE(bar->isRun);
    EXPECT_NEAR(bar->currentTime, elapsed + 0.02f, 1e-3);
    EXPECT_LE(std::fabs(rounding), 64.0f);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 1);
    EXPECT_EQ(EnergyBar::getOfflineTimeOver(), elapsed);
}

TEST_F(Energy, TheCountdownShowsTheRestAndItsEndRefills) {
    Storage::setFloat(Save::key_time_energy, static_cast<float>(kBase));
    ItemController::setEnergyItem(1);
    platform::Clock::setFixedNow(kBase);
    GameObject* o = GameObject::create("EnergyBar");
    GameObject* t = platform::ui::text(nullptr, "EnergyTime", "", 20);
    auto* bar = o->addComponent<EnergyBar>();
    bar->txtTime = t->getComponent<platform::UIText>();
    platform::Engine::step(0.5f);
    EXPECT_TRUE(bar->isRun);
    // 900 - 0.5 leaves 899.5 s, shown as whole seconds rounded down: 14 * 60 + 59 = 899.
    EXPECT_EQ(bar->txtTime->text, "14m 59sec");
    EXPECT_EQ(bar->getTimeRun(), 899);
    // The device clock moves on with the bar; at the end of the period one unit arrives.
    for (int i = 1; i <= 9000 && ItemController::getNumEnergyItem() == 1; ++i) {
        // The refill goes by the device clock, so that must have reached 900 s when the bar ends.
        // At step 8995 the clock gives 1 + 899 = 900 and the bar about 0.5 + 899.5 = 900.
        platform::Clock::setFixedNow(kBase + 1 + i / 10);
        platform::Engine::step(0.1f);
    }
    EXPECT_EQ(ItemController::getNumEnergyItem(), 2);
    EXPECT_TRUE(bar->isRun);  // still below 3: the next period runs
    // The clock moves by exactly one period from its old value, so a refill that comes a little
    // late does not push back the units after it.
    EXPECT_EQ(storedClock(), kBase + 900);
    // The next period counts from the stored clock, which as a float is within 64 s of the time.
    EXPECT_LT(std::fabs(bar->currentTime), 65.0f);
}

// A present-day time of 2026, not a multiple of 128: a float clock here is up to 64 s off.
const int64_t k2026 = platform::DateTime{2026, 12, 31, 9, 17, 23}.unixSeconds();

TEST_F(Energy, TheUnitArrivesWhenTheCountdownShowsZeroFromAnyStartSecond) {
    const std::string zero = CommonFunction::getTimeFromSecond(0);
    // The offsets spread the start over the 128 s between neighbouring floats, so a clock kept as
    // a float would be rounded down for some of them and up for others.
    for (const int64_t offset : {0, 1, 37, 63, 64, 65, 100, 127, 1000}) {
        const int64_t start = k2026 + offset;
        SCOPED_TRACE("spent at " + std::to_string(start));
        Storage::useMemoryStore();
        // This clock is more than five periods old. If spending did not restart it, the missing
        // unit would be paid at once instead of after 900 s.
        Storage::setInt(Save::key_energy_clock, static_cast<int>(start - 5000));
        ItemController::setEnergyItem(3);
        platform::Clock::setFixedNow(start);
        EnergyBar* bar = makeBar();
        bar->txtTime = platform::ui::text(nullptr, "EnergyTime", "", 20)->getComponent<platform::UIText>();
        platform::Engine::step(0.0f);
        GameStatic::energyBar = bar;
        ASSERT_TRUE(ItemController::USEEnergyItem());
        EXPECT_EQ(storedClock(), start);
        EXPECT_EQ(bar->txtTime->text, CommonFunction::getTimeFromSecond(900));
        // The device clock and the frames go on together, a tenth of a second at a time.
        int zeroFrom = -1, arrivedAt = -1, backUpAt = -1;
        for (int tenth = 1; tenth <= 9200 && arrivedAt < 0; ++tenth) {
            platform::Clock::setFixedNow(start + tenth / 10);
            platform::Engine::step(0.1f);
            // The arrival is tested first. The bar may change its text once the count is back at
            // 3, and that must not be taken for a countdown going back up.
            if (ItemController::getNumEnergyItem() == 3)
                arrivedAt = tenth;
            else if (bar->txtTime->text == zero && zeroFrom < 0)
                zeroFrom = tenth;
            else if (bar->txtTime->text != zero && zeroFrom >= 0 && backUpAt < 0)
                backUpAt = tenth;
        }
        ASSERT_GE(zeroFrom, 0) << "the countdown never showed " << zero;
        EXPECT_LT(backUpAt, 0) << "the countdown went back up from " << zero << " at tenth " << backUpAt;
        ASSERT_GE(arrivedAt, 0) << "no unit came";
        // Both values are tenths of a second, so 10 is one second. The asserts above make sure
        // that neither is still -1 when they are subtracted.
        EXPECT_LE(arrivedAt - zeroFrom, 10) << "0:00 shown for more than a second before the unit";
        // 9000 tenths are the full 900 s: the unit may not come early, and it may come at most one
        // second late.
        EXPECT_GE(arrivedAt, 9000);
        EXPECT_LE(arrivedAt, 9010);
        GameStatic::energyBar = nullptr;
        GameObject::destroy(bar->gameObject());
        platform::Engine::step(0.0f);
    }
}

TEST_F(Energy, AnOlderStoresFloatClockIsReadOnceThenWholeSecondsAreKept) {
    struct Case {
        int32_t mode;
        const std::string& legacy;
        const std::string& seconds;
    };
    const Case cases[] = {
        {Const::GAME_MODE_NORMAL, Save::key_time_energy, Save::key_energy_clock},
        {Const::GAME_MODE_EVENT, Save::key_time_energy_event, Save::key_energy_clock_event}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacy);
        Storage::useMemoryStore();
        // The mode has to be set before the energy is, because setEnergyItem writes the counter of
        // the current mode.
        GameStatic::currentMode = c.mode;
        Storage::setFloat(c.legacy, static_cast<float>(kBase));  // a float that is whole seconds
        ItemController::setEnergyItem(0);
        platform::Clock::setFixedNow(kBase + 1000);
        EXPECT_EQ(makeBar()->updateItemOffline(), 100.0f);
        EXPECT_EQ(ItemController::getNumEnergyItem(), 1);
        EXPECT_EQ(Storage::getInt(c.seconds, -1), kBase + 900);
        // The float clock is deleted once it has been taken over; read a second time, it would pay
        // for the same time again.
        EXPECT_FALSE(Storage::hasKey(c.legacy));
        // The whole-second clock is the one read from now on; each second of it counts.
        platform::Clock::setFixedNow(kBase + 900 + 899);
        // One second short of a period. A float would hold kBase + 900 as kBase + 896 and give 903
        // s here, which would already be enough for a unit.
        EXPECT_EQ(EnergyBar::getOfflineTimeOver(), 899.0f);
        platform::Clock::setFixedNow(kBase + 900 + 900);
        makeBar()->updateItemOffline();
        EXPECT_EQ(ItemController::getNumEnergyItem(), 2);
        // Two periods after the first clock: the 100 s left over from the first refill were
        // counted into the second period.
        EXPECT_EQ(Storage::getInt(c.seconds, -1), kBase + 1800);
    }
}

}  // namespace
