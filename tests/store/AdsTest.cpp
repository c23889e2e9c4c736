// Advertising: the local ad service's latency, no fill and card; the ad manager's start-up
// advertisement behind its cover (a configured network's only, never the house card), retries every 10 seconds, showing on request, and no
// advertisement while a remove-ads window runs. Also the redirect check and the button sound.
#include "StoreFixture.h"
#include "board/PlayClockHold.h"
#include "platform/BackKeyHandler.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "session/TimeBar.h"
#include "store/AdsManager.h"
#include "store/ButtonController.h"
#include "store/LocalAdService.h"
#include "store/RedirectController.h"
#include "store/SecondaryInterstitial.h"
#include "store/SecondarySplash.h"

using namespace platform;

namespace {

// Stands for a configured advertising network: the local service's loads and card, but counted as
// a network's advertisements rather than the game's own cards.
class ConfiguredNetwork : public LocalAdService {
  public:
    using LocalAdService::LocalAdService;
    // The ad manager's start-up advertisement depends on this answer: a service that has only
    // house cards never shows one.
    bool onlyHouseCards() const override { return false; }
};

// Installs an ad service first and creates the manager afterwards, then drives both with run().
// Tests see the card only through its close button, which they find by name.
class Ads : public StoreTest {
  protected:
    // A configured network, unless `house` asks for the game's own cards (the local service as
    // the game installs it when no network is configured).
    LocalAdService* network(float first, float later, bool noFill, bool primary = true, bool house = false) {
        auto s = house ? std::make_unique<LocalAdService>(primary ? "primary" : "secondary")
                       : std::make_unique<ConfiguredNetwork>(primary ? "primary" : "secondary");
        // Settings are passed as text, the form in which a configuration supplies them, so numbers
        // and the flag are converted here.
        s->initialize({{"first_load_latency", std::to_string(first)},
                       {"load_latency", std::to_string(later)},
                       {"no_fill", noFill ? "true" : "false"}});
        // Taken before the move: Services then owns the service, and this pointer stays usable
        // only while that service is installed.
        LocalAdService* raw = s.get();
        if (primary)
            Services::setPrimaryAds(std::move(s));
        else
            Services::setSecondaryAds(std::move(s));
        return raw;
    }
    // The manager of a start after the first one (the tutorial has been started), unless the
    // test says it is the very first start.
    AdsManager* manager(bool firstStart = false) {
        // Written before the manager exists, so that it finds the right state from its first
        // frame.
        Save::setTutorial(firstStart ? 0 : 1);
        GameObject* o = GameObject::create("AdsManager");
        return o->addComponent<AdsManager>();
    }
    static bool cardShown() { return GameObject::find("AdCloseButton") != nullptr; }
    static void closeCard() {
        GameObject* b = GameObject::find("AdCloseButton");
        ASSERT_NE(b, nullptr);
        b->getComponent<UIButton>()->click();
    }
    // Drops the static pointer to this test's manager before the base fixture takes down the
    // objects.
    void TearDown() override {
        AdsManager::ins = nullptr;
        StoreTest::TearDown();
    }
};

// ------------------------------------------------------------------------------ the service

TEST_F(Ads, LoadsTakeTheirLatencyTheFirstOneItsOwn) {
    // The first load takes 1 s, later ones 0.3 s. Hence nothing has arrived after 0.9 s but it has
    // after 1.1 s, and the second load is missing at 0.26 s and there at 0.32 s.
    LocalAdService* ads = network(1.0f, 0.3f, false);
    std::vector<bool> results;
    ads->onLoadResult = [&](bool ok) { results.push_back(ok); };
    ads->loadInterstitial();
    run(0.9f);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(ads->isInterstitialReady());
    run(0.2f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(ads->isInterstitialReady());
    ads->loadInterstitial();  // already ready: nothing new
    EXPECT_EQ(ads->loadCount(), 1);
    bool closed = false, shown = false;
    ads->showInterstitial([&](bool s) { closed = true, shown = s; });
    EXPECT_TRUE(cardShown());
    EXPECT_FALSE(closed);  // until the player closes it
    // Showing uses the loaded advertisement up at once, so a new load is possible even before the
    // card is closed.
    EXPECT_FALSE(ads->isInterstitialReady());
    closeCard();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(shown);
    // The callback runs during the click, but the card itself is gone only after another frame.
    run(0.02f);
    EXPECT_FALSE(cardShown());
    ads->loadInterstitial();
    run(0.26f);
    EXPECT_EQ(results.size(), 1u);
    run(0.06f);
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

TEST_F(Ads, TheBackKeyClosesTheCardOnceItsCloseButtonIsThere) {
    LocalAdService* ads = network(0, 0, false);
    ads->loadInterstitial();
    // Even with a latency of 0 the result arrives through the frame loop, so a frame or two must
    // pass.
    run(0.04f);
    bool closed = false;
    ads->showInterstitial([&](bool) { closed = true; });
    ASSERT_TRUE(cardShown());
    GameObject* closeButton = GameObject::find("AdCloseButton");
    closeButton->setActive(false);  // not closable yet: the key passes
    // False means that no handler took the key. The card must not swallow it while it cannot be
    // closed.
    EXPECT_FALSE(BackKeyHandler::dispatch());
    EXPECT_FALSE(closed);
    closeButton->setActive(true);
    EXPECT_TRUE(BackKeyHandler::dispatch());
    EXPECT_TRUE(closed);
    run(0.02f);
    EXPECT_FALSE(cardShown());
}

TEST_F(Ads, NoFillFailsEveryLoadAndShowingNothingReportsAtOnce) {
    LocalAdService* ads = network(0.5f, 0.5f, true);
    std::vector<bool> results;
    ads->onLoadResult = [&](bool ok) { results.push_back(ok); };
    ads->loadInterstitial();
    run(0.6f);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(ads->isInterstitialReady());
    int calls = 0;
    // Starts as true, so the false checked below can only come from the callback.
    bool shown = true;
    // With nothing loaded, the callback still runs exactly once and before the call returns, so a
    // caller waiting for the advertisement to end is not left hanging.
    ads->showInterstitial([&](bool s) { ++calls, shown = s; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(cardShown());
}

TEST_F(Ads, TheCardHoldsTheLevelClockUntilItIsClosed) {
    LocalAdService* ads = network(0, 0, false);
    GameObject* bar = GameObject::create("TimeBar", canvas);
    ui::rect(bar);
    auto* timer = bar->addComponent<TimeBar>();
    timer->startBar(100.0f);
    // Makes this bar the session's level clock, the one that the card has to hold.
    GameStatic::timeBar = timer;
    ads->loadInterstitial();
    run(0.04f);
    ASSERT_TRUE(timer->isRun);
    // A card can be shown without a callback; holding and releasing the clock does not depend on
    // one.
    ads->showInterstitial(nullptr);
    EXPECT_TRUE(PlayClockHold::held());
    const float left = timer->currentTime;
    run(1.0f);
    EXPECT_FLOAT_EQ(timer->currentTime, left);
    closeCard();
    run(0.5f);
    EXPECT_FALSE(PlayClockHold::held());
    EXPECT_TRUE(timer->isRun);
    EXPECT_LT(timer->currentTime, left);  // it goes on where it stood
    // The bar belongs to this test, so the global pointer to it must not outlive it.
    GameStatic::timeBar = nullptr;
}

TEST_F(Ads, BadLatencySettingsKeepTheDefaults) {
    LocalAdService ads;
    // One value is not a number and the other is negative. Both are ignored, and no_fill, which is
    // not given, stays false.
    ads.initialize({{"first_load_latency", "soon"}, {"load_latency", "-3"}});
    EXPECT_FLOAT_EQ(ads.firstLoadLatency, 1.0f);
    EXPECT_FLOAT_EQ(ads.loadLatency, 0.5f);
    EXPECT_FALSE(ads.noFill);
}

// ------------------------------------------------------------------------------ the manager

TEST_F(Ads, StartUpCoverStaysUntilTheFirstLoadThenTheAdvertisementShowsAtOnce) {
    // With a first load of 2 s, the checks at about 1.82 s and 2.12 s lie on either side of its
    // arrival.
    LocalAdService* ads = network(2.0f, 0.5f, false);
    AdsManager* m = manager();
    run(0.02f);
    ASSERT_NE(m->loadingPanel, nullptr);
    EXPECT_TRUE(m->loadingPanel->activeSelf());
    run(1.8f);
    EXPECT_TRUE(m->loadingPanel->activeSelf());
    EXPECT_FALSE(cardShown());
    run(0.3f);
    EXPECT_FALSE(m->loadingPanel->activeSelf());
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(ads->shownCount(), 1);
    // The start-up turn is over after this one showing, so the load that follows stays ready
    // without appearing by itself.
    EXPECT_FALSE(m->isFirstAds);
    // Closing asks for the next one.
    closeCard();
    EXPECT_EQ(ads->loadCount(), 2);
    run(0.6f);
    EXPECT_TRUE(ads->isInterstitialReady());
    EXPECT_EQ(ads->shownCount(), 1);  // later loads wait for a request
}

TEST_F(Ads, TheHouseCardNeverShowsAtStartButStillShowsBetweenLevels) {
    // The last argument selects the plain local service, whose cards are the game's own.
    LocalAdService* ads = network(0.5f, 0.5f, false, true, true);
    AdsManager* m = manager();
    run(0.02f);
    // The cover may be missing or merely hidden; both mean that the player does not see it.
    EXPECT_TRUE(m->loadingPanel == nullptr || !m->loadingPanel->activeSelf());
    run(1.0f);
    EXPECT_TRUE(ads->isInterstitialReady());  // loaded for the breaks between levels
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(ads->shownCount(), 0);
    EXPECT_FALSE(m->isFirstAds);
    // The hook holds a plain pointer to the manager and is therefore cleared at the end of the
    // test.
    GameStatic::showFullAds = [m] { m->ShowFullAds(); };
    GameStatic::ShowAds();  // a level's result panel closed
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(ads->shownCount(), 1);
    GameStatic::showFullAds = nullptr;
}

TEST_F(Ads, TheVeryFirstStartShowsNoStartUpAdvertisementNorItsCover) {
    LocalAdService* ads = network(0.5f, 0.5f, false);
    // True leaves the tutorial unstarted, which is how the manager recognises the very first
    // start.
    AdsManager* m = manager(true);
    run(0.02f);
    EXPECT_TRUE(m->loadingPanel == nullptr || !m->loadingPanel->activeSelf());
    run(1.0f);
    EXPECT_TRUE(ads->isInterstitialReady());  // loaded for later requests
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(ads->shownCount(), 0);
    EXPECT_FALSE(m->isFirstAds);
}

TEST_F(Ads, AFailedFirstLoadRemovesTheCoverAndNoStartUpAdvertisementFollowsARetry) {
    LocalAdService* ads = network(0.5f, 0.5f, true);
    AdsManager* m = manager();
    // The load fails after 0.5 s, so the retry is due at about 10.5 s. The count is still 1 at 9.7
    // s, and by 11.3 s the second load has started and finished.
    run(0.7f);
    EXPECT_FALSE(m->loadingPanel->activeSelf());
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(m->retryPending());
    // The network fills again; the retry 10 seconds later loads, and nothing is shown by itself.
    ads->noFill = false;
    run(9.0f);
    EXPECT_EQ(ads->loadCount(), 1);
    run(1.6f);
    EXPECT_EQ(ads->loadCount(), 2);
    EXPECT_TRUE(ads->isInterstitialReady());
    EXPECT_EQ(ads->shownCount(), 0);
    EXPECT_FALSE(cardShown());
    m->ShowFullAds();
    EXPECT_TRUE(cardShown());
}

TEST_F(Ads, ANetworkThatKeepsFailingIsAskedAgainEveryTenSeconds) {
    LocalAdService* ads = network(0, 0, true);
    manager();
    // Without latency the first failure comes almost at once, and each further 10 s contain
    // exactly one retry: one load by 0.1 s, two by 10.1 s and three by 20.1 s.
    run(0.1f);
    EXPECT_EQ(ads->loadCount(), 1);
    run(10.0f);
    EXPECT_EQ(ads->loadCount(), 2);
    run(10.0f);
    EXPECT_EQ(ads->loadCount(), 3);
    EXPECT_EQ(ads->shownCount(), 0);
}

TEST_F(Ads, AskingBeforeAnAdvertisementIsLoadedShowsNothingAndKeepsTheLoadGoing) {
    LocalAdService* ads = network(1.0f, 1.0f, false);
    AdsManager* m = manager();
    // Switched off before the first frame, so that only the explicit requests below can show a
    // card.
    m->isShowStartAds = false;
    run(0.1f);
    m->ShowFullAds();
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(ads->loadCount(), 1);  // the load under way goes on
    run(1.0f);
    EXPECT_FALSE(cardShown());  // not shown by itself
    m->ShowFullAds();
    EXPECT_TRUE(cardShown());
}

TEST_F(Ads, NoAdvertisementWhileARemoveAdsWindowRuns) {
    // Bought before the manager is created, so the window already applies to the start-up
    // advertisement. It lasts one day.
    Save::buyRemoveAdsPack(301, 1);
    LocalAdService* ads = network(0.2f, 0.2f, false);
    AdsManager* m = manager();
    run(0.5f);
    EXPECT_TRUE(m->loadingPanel == nullptr || !m->loadingPanel->activeSelf());
    EXPECT_FALSE(cardShown());
    m->ShowFullAds();
    GameStatic::showFullAds = [m] { m->ShowFullAds(); };
    // Requests through the session's hook have to be refused just like the direct call above.
    GameStatic::ShowAds();
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(ads->shownCount(), 0);
    // The window is over: the next request shows one.
    Clock::setFixedNow(kNow + 86400);
    // Exactly 86400 s after the purchase 0 s are left, which already counts as over, so this
    // request is granted.
    GameStatic::ShowAds();
    EXPECT_TRUE(cardShown());
    GameStatic::showFullAds = nullptr;
}

TEST_F(Ads, TheSecondaryNetworkObjectsShowOnlyOutsideARemoveAdsWindow) {
    // The fourth argument, false, installs the service as the secondary one, which the two objects
    // below use.
    LocalAdService* ads = network(0.1f, 0.1f, false, false);
    GameObject* o = GameObject::create("Splash");
    auto* splash = o->addComponent<SecondarySplash>();
    run(0.3f);
    EXPECT_TRUE(splash->shown);
    EXPECT_EQ(ads->shownCount(), 1);
    closeCard();
    run(0.3f);
    Save::buyRemoveAdsPack(301, 1);
    GameObject::create("Interstitial")->addComponent<SecondaryInterstitial>();
    run(0.3f);
    EXPECT_EQ(ads->shownCount(), 1);
    // The advertisement was loaded but not used up: the window prevents the showing, not the
    // loading.
    EXPECT_TRUE(ads->isInterstitialReady());
}

// ------------------------------------------------------------------------------ redirects

class Redirects : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Replaces the change of scene with a list, so the tests see which scene was asked for
        // without loading it.
        GameStatic::loadThroughLoading = [this](const std::string& scene) { scenes.push_back(scene); };
    }
    void TearDown() override {
        GameStatic::loadThroughLoading = nullptr;
        // The pending action is static and would otherwise be carried out by a later test.
        RedirectController::REDIRECT_BY_EVENT = Const::REDIRECT_NONE;
        StoreTest::TearDown();
    }
    std::vector<std::string> scenes;
};

TEST_F(Redirects, ActionTable) {
    struct Case {
        // The action to carry out, the scene it must ask for, empty if none, and the action left
        // pending afterwards.
        std::string action, scene, after;
    } cases[] = {
        {"open_message", "Main", "none"},
        {"open_event", "OnlineMenu", "none"},
        {"open_store", "", "none"},
        {"open_reward", "", "none"},
        {"open_store_item", "", "none"},
        {"open_store_ui", "", "none"},
        {"open_store_coin", "", "none"},
        {"open_store_other", "", "none"},
        {"none", "", "none"},
        {"open_settings", "", "open_settings"},  // unknown: left alone, opens nothing
        {"https://example.com", "", "https://example.com"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so a scene from an earlier action cannot make a later row pass or
        // fail.
        scenes.clear();
        RedirectController::REDIRECT_BY_EVENT = c.action;
        RedirectController::redirect();
        EXPECT_EQ(RedirectController::REDIRECT_BY_EVENT, c.after) << c.action;
        EXPECT_EQ(scenes, c.scene.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.scene})
            << c.action;
    }
    // The fallback is 0, so reading 1 means that a redirect really stored the event flag.
    EXPECT_EQ(Storage::getInt(Save::key_is_event, 0), 1);
}

TEST_F(Redirects, AnEventRedirectOnTheOnlineMenuOnlyResets) {
    // A scene without content is enough, since only its name matters to the redirect.
    SceneManager::registerScene("OnlineMenu", [](SceneBuilder&) {});
    SceneManager::loadScene("OnlineMenu");
    run(0.02f);
    ASSERT_EQ(SceneManager::activeSceneName(), "OnlineMenu");
    RedirectController::REDIRECT_BY_EVENT = "open_event";
    // Here the component carries out the pending action itself within the next frame, without a
    // direct call to redirect().
    GameObject::create("Redirect")->addComponent<RedirectController>();
    run(0.02f);
    EXPECT_EQ(RedirectController::REDIRECT_BY_EVENT, "none");
    EXPECT_TRUE(scenes.empty());
    // Already being on the menu, the redirect neither loads a scene nor stores the event flag; it
    // only clears the action.
    EXPECT_FALSE(Storage::hasKey(Save::key_is_event));
}

TEST_F(Ads, ButtonControllerKeepsTheButtonsActionAndHidesSocialButtons) {
    int clicks = 0;
    GameObject* b = ui::button(canvas, "PlayButton", "", "Play", [&] { ++clicks; });
    // Added after the button has its action, which the component's own click handling must not
    // replace.
    b->addComponent<ButtonController>();
    GameObject* fb = ui::button(canvas, "FacebookButton", "", "f", nullptr);
    fb->addComponent<ButtonController>();
    GameObject* exit = ui::button(canvas, "ExitButton", "", "x", nullptr);
    exit->addComponent<ButtonController>();
    run(0.02f);
    b->getComponent<UIButton>()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(fb->activeSelf());
    EXPECT_TRUE(exit->activeSelf());
    // The rule works on names alone and can be asked without a button; these two contain Facebook
    // in different places.
    EXPECT_TRUE(ButtonController::isHiddenName("InviteFacebookButton"));
    EXPECT_TRUE(ButtonController::isHiddenName("FacebookInfo"));
}

}  // namespace
