// Popups, toasts and the small screen pieces: show and hide timing, the recover-life offer, the
// rating answers, the settings slide, fades, the toast pool, time-outs, the circling element and
// the label bound to a stored value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "screens/InputName.h"
#include "session/MessagePopup.h"
#include "session/ObjectPool.h"
#include "session/Popup.h"
#include "screens/PopupFade.h"
#include "screens/RatePopup.h"
#include "screens/SaveInfoAttribute.h"
#include "screens/SettingBar.h"
#include "screens/Timeout.h"
#include "screens/TimeoutDisable.h"
#include "session/Toast.h"
#include "session/ToastManager.h"
#include "screens/TurnAroundUI.h"
#include "screens/UpdateVersionController.h"
#include "common/Const.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/StringUtils.h"

using namespace platform;

namespace {

// Time moves only through run() or Engine::step(), so each duration below is an exact number of
// frames and nothing depends on the wall clock. Every test gets an empty in-memory store and a
// canvas holding the toast pool, and builds its own widgets on that canvas.
class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
        Engine::initForTests();
        Storage::useMemoryStore();
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        toasts = GameObject::create("ToastPool", canvas);
        ui::rect(toasts)->stretch();
        GameStatic::toastPool = toasts;
        // Both GameStatic values are static and outlive a test. The recover-life test leaves its
        // last recovery count here, which would change the price seen by a later test if it were
        // not reset.
        GameStatic::countPlayAgain = 0;
    }
    void TearDown() override {
        // The static pointer names an object of this test's canvas, so it is cleared before the
        // engine is set up afresh and cannot carry over into the next test.
        GameStatic::toastPool = nullptr;
        Engine::initForTests();
    }
    void run(float seconds, float dt = 0.02f) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient a hair below
        // 25 still gives 25. At the default step 0.5 s is 25 frames and 0.16 s is 8.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::step(dt);
    }
    // A panel inside its backdrop, with the show and hide states.
    template <class T>
    T* panel(const std::string& name) {
        // The popup code switches the parent rather than the panel, so each panel needs a backdrop
        // of its own. The Animator is added before T because the show and hide calls drive its
        // states, and the backdrop starts inactive like a closed popup.
        GameObject* backdrop = GameObject::create(name + "Backdrop", canvas);
        GameObject* p = GameObject::create(name, backdrop);
        ui::rect(p);
        Popup::addShowHideStates(*p->addComponent<Animator>());
        backdrop->setActive(false);
        return p->addComponent<T>();
    }
    GameObject* canvas = nullptr;
    GameObject* toasts = nullptr;
};

// ------------------------------------------------------------------------------ popups

TEST_F(Screens, PopupShowsAtOnceAndHidesItsBackdropAfterTheAnimation) {
    auto* p = panel<Popup>("Rate");
    GameObject* backdrop = p->gameObject()->parent();
    p->showPopup();
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_TRUE(p->show);
    // No frame has run since showPopup(), so the backdrop, the flag and the animator state must
    // all change inside the call itself.
    EXPECT_EQ(p->gameObject()->getComponent<Animator>()->currentState(), "showpause");
    run(0.5f);
    p->hidePopup();
    EXPECT_FALSE(p->show);
    EXPECT_EQ(p->gameObject()->getComponent<Animator>()->currentState(), "hidepause");
    // The two runs bracket the end of the hide: 8 frames after hidePopup() the backdrop must still
    // be up, and 13 frames after it, at 0.26 s, it must be gone. The show flag, by contrast, drops
    // at once.
    run(0.16f);
    EXPECT_TRUE(backdrop->activeSelf());
    run(0.1f);
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(Screens, ShowingAgainDuringTheHideKeepsThePopupUp) {
    auto* p = panel<Popup>("Again");
    GameObject* backdrop = p->gameObject()->parent();
    p->showPopup();
    run(0.3f);
    p->hidePopup();
    // Five frames into the hide the backdrop is still up, so the second show arrives while the
    // first hide is pending. The following 0.5 s runs well past the moment that hide would have
    // ended, so a leftover deactivation would be caught.
    run(0.1f);
    p->showPopup();
    run(0.5f);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_TRUE(p->show);
}

TEST_F(Screens, RecoverOfferShowsTheGiftAndPricesTheRecovery) {
    auto* m = panel<MessagePopup>("Recover");
    GameObject* host = m->gameObject();
    m->numHint = ui::text(host, "H", "", 20)->getComponent<UIText>();
    m->numRandom = ui::text(host, "R", "", 20)->getComponent<UIText>();
    m->numCoin = ui::text(host, "C", "", 20)->getComponent<UIText>();
    m->yes = GameObject::create("Yes", host);
    m->no = GameObject::create("No", host);
    m->confirm = GameObject::create("Ok", host);
    struct Case {
        int coins, recovered, price;
    };
    // The rows fit a price of 5 for the first recovery and 5 more for each one already made,
    // lowered to what the player owns but never below 1. So 12 coins give 5, 3 coins give 3, an
    // empty purse still gives 1, and 50 coins after two recoveries give 15.
    for (const Case& c : {Case{12, 0, 5}, Case{3, 0, 3}, Case{0, 0, 1}, Case{50, 1, 10}, Case{50, 2, 15}}) {
        Save::setPlayerCoin(c.coins);
        GameStatic::countPlayAgain = c.recovered;
        m->showPopup();
        EXPECT_EQ(m->numCoin->text, std::to_string(c.price));
        // The amount on the label and the amount kept in the session are checked together, because
        // a difference would show the player one price and record another.
        EXPECT_EQ(GameStatic::coin_need_to_recover, c.price);
    }
    EXPECT_EQ(m->numHint->text, "+10");
    EXPECT_EQ(m->numRandom->text, "+10");
    EXPECT_TRUE(m->yes->activeSelf());
    EXPECT_TRUE(m->no->activeSelf());
    EXPECT_TRUE(host->parent()->activeSelf());
    // The message label is assigned only now, so the five offers above ran without the test
    // providing one. From here the overload with a text is used, which swaps the yes and no pair
    // for the single confirm button, and showYesNo() swaps them back.
    m->text = ui::text(host, "T", "", 20)->getComponent<UIText>();
    m->showPopup("Hello");
    EXPECT_EQ(m->text->text, "Hello");
    EXPECT_FALSE(m->yes->activeSelf());
    EXPECT_TRUE(m->confirm->activeSelf());
    m->showYesNo("Sure?");
    EXPECT_TRUE(m->no->activeSelf());
    EXPECT_FALSE(m->confirm->activeSelf());
    m->hidePopup();
    run(0.3f);
    EXPECT_FALSE(host->parent()->activeSelf());
}

// Every answer has to do two things, store its own status and close the popup. A table of member
// function pointers runs the same checks on all three.
TEST_F(Screens, RatingAnswersStoreTheirStatus) {
    auto* rate = panel<RatePopup>("RatePopup");
    struct Case {
        void (RatePopup::*answer)();
        int status;
    };
    const Case cases[] = {{&RatePopup::RemindLater, Const::STATUS_RATE_REMIND},
                          {&RatePopup::NotRate, Const::STATUS_NOT_RATE},
                          {&RatePopup::RateNow, Const::STATUS_RATED}};
    for (const Case& c : cases) {
        // The previous answer closed the popup, so it is opened again. Otherwise the check on the
        // show flag would pass without this answer having closed anything.
        rate->showPopup();
        (rate->*c.answer)();
        EXPECT_EQ(Save::getRateStatus(), c.status);
        EXPECT_FALSE(rate->show);
    }
}

TEST_F(Screens, SettingsBarSlidesVerticallyAndTwoTogglesCloseIt) {
    auto* bar = GameObject::create("SettingBar", canvas)->addComponent<SettingBar>();
    auto* shown = ui::rect(GameObject::create("ShowPos", canvas));
    auto* hidden = ui::rect(GameObject::create("HidePos", canvas));
    shown->anchoredPosition = {-60, 200};
    // The x of -999 differs from the bar's own -60 on purpose. If the slide took x from the
    // marker, the exact comparisons below would fail, so only the marker's y of 500 may be used.
    hidden->anchoredPosition = {-999, 500};
    bar->showPos = shown;
    bar->hidePos = hidden;
    bar->rect->anchoredPosition = {-60, 500};
    bar->toogle();
    EXPECT_TRUE(bar->isOpen);
    // After 5 frames the bar must be strictly between the two heights, which rules out a jump.
    // After 15 frames it must be exactly on the target, so the slide has to end on the value
    // itself and not merely near it.
    run(0.1f);
    EXPECT_GT(bar->rect->anchoredPosition.y, 200.0f);
    EXPECT_LT(bar->rect->anchoredPosition.y, 500.0f);
    run(0.2f);
    EXPECT_EQ(bar->rect->anchoredPosition, Vector2(-60, 200));  // x kept
    bar->toogle();
    run(0.3f);
    EXPECT_FALSE(bar->isOpen);
    EXPECT_EQ(bar->rect->anchoredPosition, Vector2(-60, 500));
    bar->toogle();
    // The second toggle comes before any frame has run, so it has to reverse a slide that has only
    // just been ordered. The bar must settle at its closed height of 500.
    bar->toogle();  // twice at once: back to closed
    run(0.3f);
    EXPECT_EQ(bar->rect->anchoredPosition, Vector2(-60, 500));
}

// ------------------------------------------------------------------------------ fades

TEST_F(Screens, FadeInReachesTheCapturedAlphaAndFadeOutDisablesTheImages) {
    // The two images have different alphas, 200 and 255, so that a fade using one common target
    // for the whole tree would be noticed on one of them.
    GameObject* root = ui::panel(canvas, "Faded", Color{255, 255, 255, 200});
    GameObject* child = ui::panel(root, "Child", Color{10, 20, 30, 255});
    auto* fade = root->addComponent<PopupFade>();
    fade->fadeInOnStart = true;
    Engine::step(0.02f);  // start-up sequence: fade in from 0
    Engine::step(0.02f);
    auto* a = root->getComponent<UIImage>();
    auto* b = child->getComponent<UIImage>();
    EXPECT_LT(b->color.a, 20);
    run(0.5f);
    EXPECT_EQ(a->color.a, 200);  // never above its own alpha
    EXPECT_EQ(b->color.a, 255);
    EXPECT_EQ(b->color.r, 10);
    fade->FadeOut(0.5f);
    // Half of the 0.5 s fade has passed, and the wide range of 60 to 200 accepts different easing
    // curves while still proving a gradual change. The next 0.3 s passes the end, where the images
    // are switched off and not just left transparent.
    run(0.25f);
    EXPECT_GT(b->color.a, 60);
    EXPECT_LT(b->color.a, 200);
    run(0.3f);
    EXPECT_EQ(b->color.a, 0);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(fade->MaxAlpha(), 0.0f);
}

// ------------------------------------------------------------------------------ toasts

TEST_F(Screens, TheSameToastTextRestartsTheShownToastAndADifferentOneGetsItsOwn) {
    ToastManager::showToast("Hello");
    GameObject* first = ToastManager::lastToast();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), toasts);
    RectTransform* r = ui::rect(first);
    EXPECT_EQ(r->anchoredPosition, Vector2(0, -165));
    run(1.0f);
    EXPECT_GT(r->anchoredPosition.y, -165.0f);
    ToastManager::showToast("Hello");
    EXPECT_EQ(ToastManager::lastToast(), first);
    // Showing the same text again puts the running toast back at its starting height without
    // waiting for a frame.
    EXPECT_EQ(r->anchoredPosition, Vector2(0, -165));
    ToastManager::showToast("Other");
    GameObject* second = ToastManager::lastToast();
    EXPECT_NE(second, first);
    EXPECT_EQ(ui::rect(second)->anchoredPosition, Vector2(0, -165));
    // Three calls were made but only two objects are in use, because the repeated "Hello" took no
    // second entry.
    EXPECT_EQ(ToastManager::getPool().inUseCount(), 2u);
}

// A toast's plate stays inside a narrow screen (a portrait phone's canvas is 720 wide) and keeps
// its own width where there is room.
TEST_F(Screens, AToastIsNeverWiderThanTheScreen) {
    struct Case {
        int w, h;
        float width;
    };
    // The narrow screens expect 720 - 24 = 696 units, which leaves 24 units of the canvas free.
    // The landscape screen has room for the full 760.
    for (const Case& k : {Case{390, 844, 720 - 24}, Case{360, 640, 720 - 24}, Case{1280, 720, 760}}) {
        Input::setScreenSize(k.w, k.h);
        // The screen width is part of the message so that each case has a text of its own. An
        // identical text would restart the toast laid out for the previous screen.
        ToastManager::showToast("Success! " + std::to_string(k.w));
        GameObject* t = ToastManager::lastToast();
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(ui::rect(t)->sizeDelta.x, k.width, 0.5f) << k.w << "x" << k.h;
    }
}

TEST_F(Screens, AToastEndsAtItsTopAndGoesBackToThePool) {
    ToastManager::showToast(StringUtils::not_enough_item(), false, 2.5f);
    GameObject* t = ToastManager::lastToast();
    RectTransform* r = ui::rect(t);
    run(2.0f);
    EXPECT_TRUE(t->activeSelf());
    // The toast rises 50 units, from -165 to -115, in 2.5 s. At 2.0 s a fifth of the time remains,
    // so an out-quart curve is short by 50 * 0.2^4 = 0.08 and stands at -115.08, just below the
    // limit.
    EXPECT_LT(r->anchoredPosition.y, -115.05f);  // out-quart: nearly there
    // This reaches 2.48 s, or 124 frames, with the toast still up. The two frames after it pass
    // 2.5 s, and by then it must be at its end height, inactive and back on the free list.
    run(0.48f);
    EXPECT_TRUE(t->activeSelf());
    run(0.04f);
    EXPECT_EQ(r->anchoredPosition, Vector2(0, -115));
    EXPECT_FALSE(t->activeSelf());
    ObjectPool& pool = ToastManager::getPool();
    EXPECT_EQ(pool.availableCount(), 1u);
    EXPECT_EQ(pool.inUseCount(), 0u);
    ToastManager::logToastLength();
    EXPECT_TRUE(Log::contains("list available : 1"));
    EXPECT_TRUE(Log::contains("list in use : 0"));
    ToastManager::showToast("Reused");
    EXPECT_EQ(ToastManager::lastToast(), t);  // taken from the pool
    // No frame runs between this call and the checks, so hiding must deactivate the toast and
    // return it to the pool at once.
    ToastManager::hideLastToast();
    EXPECT_FALSE(t->activeSelf());
    EXPECT_EQ(pool.availableCount(), 1u);
}

TEST_F(Screens, PooledToastsDestroyedWithTheirScreenAreDropped) {
    ToastManager::showToast("One");
    run(3.0f);
    ASSERT_EQ(ToastManager::getPool().availableCount(), 1u);
    // The pooled toast is a child of the toast pool object under this canvas, so it goes with it.
    // The step lets the destruction take effect, and the static pool pointer is cleared because it
    // names an object that went the same way.
    GameObject::destroy(canvas);
    Engine::step(0.02f);
    GameStatic::toastPool = nullptr;
    // The pool and the last toast are static and survive the screen, so both must notice that
    // their object is gone instead of handing it out again.
    EXPECT_EQ(ToastManager::getPool().availableCount(), 0u);
    EXPECT_EQ(ToastManager::lastToast(), nullptr);
    GameObject* c2 = GameObject::create("Canvas2");
    c2->addComponent<Canvas>();
    GameStatic::toastPool = ui::panel(c2, "ToastPool2");
    ToastManager::showToast("Two");
    GameObject* t = ToastManager::lastToast();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), GameStatic::toastPool);
}

TEST(ObjectPoolTest, FreeListOrderAndDeleteAllCurrent) {
    Engine::initForTests();
    ObjectPool pool;
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    pool.cacheNew(a);
    pool.cacheNew(b);
    EXPECT_EQ(pool.getInCache(), nullptr);
    // Both objects are in use, so the free list was empty just before. This call switches them off
    // and frees them in the order they were added, which is why a comes out first below.
    pool.deleteAllCurrent();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.availableCount(), 2u);
    EXPECT_EQ(pool.getInCache(), a);
    EXPECT_TRUE(a->activeSelf());
    // a is returned behind b, so the free list is b, a and the next request gives b. That leaves a
    // as the only free entry when it is destroyed.
    pool.backToCache(a);
    EXPECT_EQ(pool.getInCache(), b);
    GameObject::destroy(a);
    Engine::step(0.02f);
    EXPECT_EQ(pool.getInCache(), nullptr);  // the destroyed one is skipped
    Engine::initForTests();
}

// An object made at the address of a destroyed pooled one (the allocator reuses freed memory, so
// this happens after a scene change) must not be confused with the old entry.
TEST(ObjectPoolTest, AStaleEntryAtTheSameAddressIsNotTakenForTheLiveObject) {
    Engine::initForTests();
    ObjectPool pool;
    GameObject* g = GameObject::create("toast");
    // A pool entry pairs an address with a shared flag that tells whether the object is still
    // alive. A flag holding false therefore imitates an object that is gone, without depending on
    // the allocator to reuse an address.
    const auto staleFlag = std::make_shared<bool>(false);
    pool.listInUse.push_back({g, staleFlag});  // what a destroyed object at this address leaves
    pool.listAvai.push_back({g, staleFlag});
    pool.cacheNew(g);
    EXPECT_TRUE(pool.contains(g));
    // The list now has two entries with the same address, and only the one with a live flag may be
    // counted.
    EXPECT_EQ(pool.inUseCount(), 1u);

    g->setActive(false);
    pool.backToCache(g);
    EXPECT_EQ(pool.availableCount(), 1u);
    EXPECT_EQ(pool.inUseCount(), 0u);
    // The raw list sizes are added up here because the counting methods leave out dead entries and
    // would hide any that remained.
    EXPECT_EQ(pool.listAvai.size() + pool.listInUse.size(), 1u);  // the stale entries are gone
    EXPECT_EQ(pool.getInCache(), g);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_FALSE(pool.entryOf(nullptr).live());
    Engine::initForTests();
}

// ------------------------------------------------------------------------------ small pieces

TEST_F(Screens, TimeoutDestroysAndTimeoutDisableDeactivatesOnce) {
    GameObject* gone = GameObject::create("Gone");
    gone->addComponent<Timeout>();
    GameObject* hidden = GameObject::create("Hidden");
    hidden->addComponent<TimeoutDisable>();
    run(1.4f);
    // Both objects must last 1.4 s and be finished by 1.6 s. The destroyed one is looked up by
    // name, because its pointer may not be used once it is gone.
    EXPECT_NE(GameObject::find("Gone"), nullptr);
    EXPECT_TRUE(hidden->activeSelf());
    run(0.2f);
    EXPECT_EQ(GameObject::find("Gone"), nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    // Switching the object on again does not start a second countdown: it must still be active 2 s
    // later.
    hidden->setActive(true);
    run(2.0f);
    EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(Screens, TurnAroundCirclesItsStartOncePerTwoPiOverSpeed) {
    GameObject* o = GameObject::create("Circle", canvas);
    ui::rect(o)->anchoredPosition = {100, 50};
    auto* turn = o->addComponent<TurnAroundUI>();
    // A step of zero length lets the component start and take the position it circles around
    // without using up any of the first turn.
    Engine::step(0.0f);
    // The angle grows by speed times time, so a full turn lasts 2 * pi / speed. With a radius of
    // 30 around (100, 50), 100 steps end at (130, 50), and 25 more, a quarter turn, end at (100,
    // 80).
    const float period = 2.0f * 3.14159265f / turn->speed;
    for (int i = 0; i < 100; ++i) Engine::step(period / 100);
    EXPECT_NEAR(ui::rect(o)->anchoredPosition.x, 130.0f, 0.05f);
    EXPECT_NEAR(ui::rect(o)->anchoredPosition.y, 50.0f, 0.05f);
    for (int i = 0; i < 25; ++i) Engine::step(period / 100);
    EXPECT_NEAR(ui::rect(o)->anchoredPosition.x, 100.0f, 0.05f);
    EXPECT_NEAR(ui::rect(o)->anchoredPosition.y, 80.0f, 0.05f);
}

TEST_F(Screens, SaveInfoAttributeRefreshesOnceAndOnANewVersion) {
    Storage::setInt("player_coin", 42);
    GameObject* o = ui::text(canvas, "Label", "-", 20);
    auto* attr = o->addComponent<SaveInfoAttribute>();
    // The key is set before the first frame, because the label reads the store once at its start
    // and then leaves it alone.
    attr->attribueName = "player_coin";
    run(0.1f);
    EXPECT_EQ(o->getComponent<UIText>()->text, "42");
    EXPECT_TRUE(Log::contains("Save attr player_coin 42"));
    Storage::setInt("player_coin", 7);
    run(0.1f);
    EXPECT_EQ(o->getComponent<UIText>()->text, "42");
    // Writing to the store does not refresh the label by itself, so it still shows 42. Raising the
    // shared version number is what makes it read the value again.
    ++SaveInfoAttribute::version;
    run(0.05f);
    EXPECT_EQ(o->getComponent<UIText>()->text, "7");
    Storage::setString("name", "");
    attr->type = SaveInfoAttribute::str;
    attr->attribueName = "name";
    ++SaveInfoAttribute::version;
    run(0.05f);
    EXPECT_EQ(o->getComponent<UIText>()->text, "7");  // an empty value leaves the label
}

TEST_F(Screens, NameEntryNeedsText) {
    GameObject* o = GameObject::create("InputName", canvas);
    GameObject* field = GameObject::create("Field", o);
    // The field is only a child of the entry's object and is never assigned to the entry by the
    // test.
    auto* input = field->addComponent<TextInput>();
    auto* entry = o->addComponent<InputName>();
    entry->show();
    entry->updateName();
    EXPECT_TRUE(o->activeSelf());
    // The rejected name leaves the form open and reports through the shared toast, so the pool set
    // up by the fixture is needed here.
    ASSERT_NE(ToastManager::lastToast(), nullptr);
    EXPECT_EQ(ToastManager::lastToast()->getComponent<Toast>()->infoText, StringUtils::error());
    input->text = "Ann";
    entry->updateName();
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(Screens, UpdateNoticeHidesItselfWhenCreatedAndShowsItsText) {
    GameObject* o = GameObject::create("Update", canvas);
    auto* notice = o->addComponent<UpdateVersionController>();
    notice->content = ui::text(o, "Content", "", 20)->getComponent<UIText>();
    // The notice registers itself in ins and then hides in its first frame, so a test that calls
    // show() before that frame would see it closed again.
    Engine::step(0.02f);
    EXPECT_EQ(UpdateVersionController::ins, notice);
    EXPECT_FALSE(o->activeSelf());
    notice->show("Version 23");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(notice->content->text, "Version 23");
    notice->hide();
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace
