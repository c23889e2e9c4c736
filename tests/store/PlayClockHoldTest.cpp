// Panels over the board hold the play clocks: the level timer, a spawner's waiting count and its
// running clock stand still while a full-screen advertisement, the shop or a purchase form is on
// screen, also when the level starts behind it, and go on where they stood when it closes.
#include "StoreFixture.h"
#include "board/Map.h"
#include "board/PlayClockHold.h"
#include "board/AutoGenController.h"
#include "board/ClockCountDown.h"
#include "platform/Resources.h"
#include "session/TimeBar.h"
#include "store/LocalAdService.h"
#include "store/LocalPurchaseService.h"
#include "store/StoreController.h"
#include "store/StorePanel.h"

using namespace platform;

namespace {

class PlayClocks : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        Map::ins = nullptr;  // no board: the spawners' runs are locked and unseen
        GameObject* bar = GameObject::create("TimeBar", canvas);
        ui::rect(bar);
        timer = bar->addComponent<TimeBar>();
        GameStatic::timeBar = timer;
        AutoGenController::registerTemplate();
        waiting = spawner(100, 5);
        running = spawner(0, 50);
    }
    void TearDown() override {
        GameStatic::timeBar = nullptr;
        StoreTest::TearDown();
    }
    static AutoGenController* spawner(float wait, float run) {
        GameObject* o = Resources::instantiate(AutoGenController::kTemplate);
        auto* gen = o->getComponent<AutoGenController>();
        gen->setAutoGenData(AutoGenData(Const::AUTO_GEN_PIECE, wait, run));
        return gen;
    }
    struct Clocks {
        float level, wait, clock;
    };
    Clocks clocks() const {
        return {timer->currentTime, waiting->currentTime, running->clockCountDown->currentTime};
    }
    TimeBar* timer = nullptr;
    AutoGenController* waiting = nullptr;
    AutoGenController* running = nullptr;
};

TEST_F(PlayClocks, EveryPanelOverTheBoardHoldsThemFromTheLevelStartOnUntilItCloses) {
    auto ads = std::make_unique<LocalAdService>("primary");
    ads->initialize({{"first_load_latency", "0"}, {"load_latency", "0"}, {"no_fill", "false"}});
    LocalAdService* ad = ads.get();
    Services::setPrimaryAds(std::move(ads));
    auto purchases = std::make_unique<LocalPurchaseService>();
    LocalPurchaseService* shopForm = purchases.get();
    purchases->initialize({{"coins_small", "20 coins", "$0.99"}}, nullptr);
    Services::setPurchases(std::move(purchases));
    GameObject* backdrop = buildStorePanel(canvas);
    auto* store = backdrop->getComponentInChildren<StoreController>();
    ASSERT_NE(store, nullptr);

    struct Panel {
        const char* name;
        std::function<void()> open, close;
    };
    const Panel panels[] = {
        {"advertisement",
         [&] {
             ad->loadInterstitial();
             run(0.04f);
             ad->showInterstitial(nullptr);
         },
         [&] { ad->close(); }},
        {"shop", [&] { StoreController::open(StoreController::item); }, [&] { store->hideStore(); }},
        {"purchase form", [&] { shopForm->buy("coins_small"); }, [&] { shopForm->cancel(); }},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        timer->isRun = false;
        p.open();
        run(0.5f);
        ASSERT_TRUE(PlayClockHold::held());
        // The level starts behind the panel (Next on the result panel shows the advertisement
        // before the next level's timer starts).
        timer->startBar(470);
        const Clocks before = clocks();
        run(3.0f);
        const Clocks held = clocks();
        EXPECT_EQ(held.level, before.level);
        EXPECT_EQ(held.wait, before.wait);
        EXPECT_EQ(held.clock, before.clock);
        p.close();
        run(1.0f);
        EXPECT_FALSE(PlayClockHold::held());
        const Clocks after = clocks();
        EXPECT_NEAR(after.level, before.level - 1.0f, 0.3f);
        EXPECT_GT(after.wait, before.wait);
        EXPECT_GT(after.clock, before.clock);
    }
}

TEST_F(PlayClocks, APanelDestroyedWhileShownReleasesItsHold) {
    GameObject* a = GameObject::create("PanelA", canvas);
    a->addComponent<PlayClockHold>();
    GameObject* b = GameObject::create("PanelB", canvas);
    b->addComponent<PlayClockHold>();
    EXPECT_EQ(PlayClockHold::holds(), 2);
    b->setActive(false);
    b->setActive(false);  // twice: one release
    EXPECT_EQ(PlayClockHold::holds(), 1);
    GameObject::destroy(a);
    run(0.02f);
    EXPECT_EQ(PlayClockHold::holds(), 0);
    b->setActive(true);
    EXPECT_TRUE(PlayClockHold::held());
    GameObject::destroy(b);
    run(0.02f);
    EXPECT_FALSE(PlayClockHold::held());
}

}  // namespace
