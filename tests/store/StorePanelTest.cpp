// The shop panel as the scenes lay it out: opened through the session's hook or its fallback,
// tabs, the catalogue's entries, buying through the buttons, the preview, closing.
#include "StoreFixture.h"
#include "common/GameConfig.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "session/TimeCountDown.h"
#include "store/ItemShop.h"
#include "store/ShopCatalogue.h"
#include "platform/Input.h"
#include "common/Texts.h"
#include "store/StoreController.h"
#include "store/StoreController2.h"
#include "store/StorePanel.h"
#include "store/TabHeader.h"
#include "store/UIPackController.h"
#include "store/UIPackListItemController.h"

using namespace platform;

namespace {

// Builds the panel on the fixture's canvas for each test. The backdrop is the object that is shown
// and hidden, and the controller sits below it.
class StorePanel : public StoreTest {
  protected:
    void SetUp() override {
        // Comes first because the panel is built on the canvas it creates.
        StoreTest::SetUp();
        backdrop = buildStorePanel(canvas);
        store = backdrop->getComponentInChildren<StoreController>();
        ASSERT_NE(store, nullptr);
    }
    // For "Pack101/BuyButton" the entry Pack101 is searched at any depth and BuyButton is then
    // taken as a path below it. A path without a slash, such as "TabItems", is the searched name
    // as a whole.
    void tap(const std::string& path) {
        // The first name anywhere under the panel, the rest a path below it.
        const size_t slash = path.find('/');
        GameObject* o = store->gameObject()->findDescendant(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // a failed tap still run.
        ASSERT_NE(o, nullptr) << path;
        // click() is called directly on the component, so this check is what makes a tap on a
        // hidden page fail.
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->getComponent<UIButton>()->click();
    }
    // Answers the coin confirmation the entry asked.
    void confirm(const std::string& entry, bool buy) {
        auto* shop = store->gameObject()->findDescendant(entry)->getComponent<ItemShop>();
        ASSERT_NE(shop->confirmation(), nullptr) << entry;
        GameObject* b = shop->confirmation()->findDescendant(buy ? "CoinConfirmBuyButton" : "CoinConfirmCancelButton");
        ASSERT_NE(b, nullptr);
        b->getComponent<UIButton>()->click();
        EXPECT_EQ(shop->confirmation(), nullptr);
    }
    GameObject* backdrop = nullptr;
    StoreController* store = nullptr;
};

TEST_F(StorePanel, PurchasesOfMoreThanTenCoinsAskFirstAndTheQuestionDimsTheWholeScreen) {
    struct Case {
        const char* entry;
        int cost;
        bool asks;
    } cases[] = {{"Pack101", ShopCatalogue::kPriceSmall, false},  // 10 coins: bought at once
                 {"Pack102", ShopCatalogue::kPriceNormal, true},
                 {"Pack109", ShopCatalogue::kPriceBig, true}};
    store->showStore(StoreController::item);
    for (const Case& c : cases) {
        // Each case starts again from 100 coins, so its result does not depend on what the case
        // before spent.
        Save::setPlayerCoin(100);
        auto* shop = store->gameObject()->findDescendant(c.entry)->getComponent<ItemShop>();
        tap(std::string(c.entry) + "/BuyButton");
        if (!c.asks) {
            EXPECT_EQ(shop->confirmation(), nullptr) << c.entry;
            EXPECT_EQ(Save::getPlayerCoin(), 100 - c.cost) << c.entry;
            continue;
        }
        ASSERT_NE(shop->confirmation(), nullptr) << c.entry;
        EXPECT_EQ(Save::getPlayerCoin(), 100) << c.entry;  // nothing before Buy
        // The question sits on its own canvas above the shop, behind a backdrop over the whole
        // screen: the shop's counters dim with the rest.
        auto* overlay = shop->confirmation()->getComponent<Canvas>();
        ASSERT_NE(overlay, nullptr);
        // The higher sorting order is what draws the question over the shop's canvas.
        EXPECT_GT(overlay->sortingOrder, canvas->getComponent<Canvas>()->sortingOrder);
        GameObject* dim = shop->confirmation()->findChild("Backdrop");
        ASSERT_NE(dim, nullptr);
        const Rect r = dim->getComponent<RectTransform>()->rect();
        // Compared with the overlay's own size, so the dimming has to reach its edges whatever the
        // screen's size is.
        EXPECT_EQ(r.w, overlay->width());
        EXPECT_EQ(r.h, overlay->height());
        // Looks for the cost anywhere in the text, leaving the wording around it free.
        EXPECT_NE(shop->confirmation()->findDescendant("CoinConfirmPrice")->getComponent<UIText>()->text.find(
                      std::to_string(c.cost)),
                  std::string::npos);
        // Cancels first and then buys the same entry, which also shows that a cancelled question
        // can be asked again.
        confirm(c.entry, false);
        EXPECT_EQ(Save::getPlayerCoin(), 100) << c.entry;  // cancelled: nothing bought
        tap(std::string(c.entry) + "/BuyButton");
        confirm(c.entry, true);
        EXPECT_EQ(Save::getPlayerCoin(), 100 - c.cost) << c.entry;
    }
    // Without enough coins the shop answers at once, without a question.
    Save::setPlayerCoin(3);
    // Pack109 asked for confirmation above; with 3 coins the same tap must open no question and
    // leave the coins alone.
    tap("Pack109/BuyButton");
    EXPECT_EQ(store->gameObject()->findDescendant("Pack109")->getComponent<ItemShop>()->confirmation(), nullptr);
    EXPECT_EQ(Save::getPlayerCoin(), 3);
}

TEST_F(StorePanel, StartsHiddenAndOpensOnTheItemsTabWithTheWholeCatalogue) {
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_EQ(StoreController::ins, store);
    EXPECT_EQ(store->gameObject()->name, "Store");
    // The panel is built but not yet loaded; the entry lists checked below are compared after
    // open().
    EXPECT_FALSE(store->isLoaded);
    ASSERT_TRUE(StoreController::open());
    run(0.3f);
    EXPECT_TRUE(store->gameObject()->activeInHierarchy());
    EXPECT_EQ(store->currentTab, StoreController::item);
    EXPECT_TRUE(store->pageItem->activeSelf());
    EXPECT_FALSE(store->pageCoin->activeSelf());
    EXPECT_EQ(store->listPackItem.size(), ShopCatalogue::items().size());
    EXPECT_EQ(store->listPackUI.size(), ShopCatalogue::pictureSets().size());
    EXPECT_EQ(store->listPackOther.size(), ShopCatalogue::removeAds().size());
    store->hideStore();
    store->showStore();
    // Showing the panel a second time must not append the entries again, which would double the
    // list.
    EXPECT_EQ(store->listPackItem.size(), ShopCatalogue::items().size());  // filled once
}

TEST_F(StorePanel, TheFallbackOfTheRecoveryOfferShowsThePanelByActivatingTheStoreObject) {
    // Points the session at the backdrop, not at the controller's object: activating the parent
    // has to make the shop below it visible.
    GameStatic::store = backdrop;
    GameStatic::store->setActive(true);  // what the board does without the hook
    run(0.1f);
    EXPECT_TRUE(store->gameObject()->activeInHierarchy());
    // The fixture's TearDown() does not reset this pointer, so it is cleared here before the panel
    // goes away.
    GameStatic::store = nullptr;
}

TEST_F(StorePanel, TabsShowOnePageAndMarkTheirHeader) {
    store->showStore();
    // The items tab comes last because the panel opens on it; this way every tap really changes
    // the tab.
    const std::pair<std::string, StoreController::TAB> tabs[] = {{"TabPictures", StoreController::ui},
                                                                 {"TabCoins", StoreController::coin},
                                                                 {"TabNoAds", StoreController::other},
                                                                 {"TabItems", StoreController::item}};
    for (const auto& [name, which] : tabs) {
        tap(name);
        EXPECT_EQ(store->currentTab, which);
        GameObject* pages[] = {store->pageItem, store->pageUI, store->pageCoin, store->pageOther};
        TabHeader* headers[] = {store->tabItem, store->tabUI, store->tabCoin, store->tabOther};
        for (int i = 0; i < 4; ++i) {
            // The arrays follow the order of the TAB values, which start at 1, so index i stands
            // for tab i + 1: with TabPictures open, index 1 alone must be active.
            EXPECT_EQ(pages[i]->activeSelf(), i + 1 == which) << name << i;
            EXPECT_EQ(headers[i]->active, i + 1 == which) << name << i;
            EXPECT_EQ(headers[i]->objActive->activeSelf(), i + 1 == which);
        }
    }
    store->hideStore();
    store->showStore(StoreController::other);
    EXPECT_TRUE(store->pageOther->activeSelf());
    store->showStore();  // the tab shown last
    EXPECT_EQ(store->currentTab, StoreController::other);
}

TEST_F(StorePanel, BuyButtonsSpendCoinsAndTheCountersFollow) {
    // Enough for the first purchase but not for the second: 25 - 10 = 15, and 15 is less than 48.
    Save::setPlayerCoin(25);
    store->showStore();
    run(0.1f);
    UIText* coins = store->coinTxt;
    EXPECT_EQ(coins->text, "25");
    // Read before buying, so the check below measures the gain and does not rely on a starting
    // count.
    const int hints = ItemController::getNumHintItem();
    tap("Pack101/BuyButton");  // 10 hints for 10 coins
    // Gives the counters a few frames to take over the new amounts before their texts are read.
    run(0.05f);
    EXPECT_EQ(Save::getPlayerCoin(), 15);
    EXPECT_EQ(coins->text, "15");
    EXPECT_EQ(store->hintTxt->text, std::to_string(hints + GameConfig::num_hint_lite));
    tap("Pack103/BuyButton");  // 48 coins: not enough
    // With too few coins the tap answers with a toast at once, so no confirm() is needed here.
    EXPECT_EQ(lastToast(), StringUtils::message_not_enough_coin());
    EXPECT_EQ(Save::getPlayerCoin(), 15);
}

// Buying swaps the row's price for a countdown, and reopening must work out the time left from the
// clock.
TEST_F(StorePanel, TheRemoveAdsRowCountsDownAfterBuyingAndShowsItAgainWhenReopened) {
    Save::setPlayerCoin(100);
    store->showStore(StoreController::other);
    tap("RemoveAds302/BuyButton");
    confirm("RemoveAds302", true);
    EXPECT_FALSE(Save::canShowAds());
    GameObject* row = store->pageOther->findChild("RemoveAds302");
    GameObject* countdown = row->findDescendant("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_FALSE(row->findDescendant("Coin")->activeSelf());
    store->hideStore();
    // Lets the closing animation finish, so that showStore() opens a panel that is really hidden.
    run(0.5f);
    // The clock is pinned, so the frames run above do not move it; the hour passes here in one
    // jump.
    Clock::setFixedNow(kNow + 3600);
    store->showStore();
    auto* shop = row->getComponent<ItemShop>();
    // Seven days are 604800 s; less the hour that passed, 601200 s must be left.
    EXPECT_EQ(shop->timeCountDown->GetTime(), 7 * 86400 - 3600);
}

TEST_F(StorePanel, PicturePreviewShowsTheSetsPicturesAndHidesWithTheTab) {
    store->showStore(StoreController::ui);
    tap("Set2/PreviewButton");
    // The preview is reached through a static pointer, not through the tapped entry.
    GameObject* view = UIPackController::staticViewListItem;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->activeSelf());
    auto* grid = view->getComponent<UIPackListItemController>();
    // One cell for each kind of tile; the ASSERT also guards the access to list[0] below.
    ASSERT_EQ(grid->list.size(), static_cast<size_t>(GameConfig::total_tile_kind));
    EXPECT_EQ(grid->shownSet, 2);
    GameObject* first = grid->list[0]->findChild("Image");
    ASSERT_TRUE(first->getComponent<UIImage>()->sprite);
    EXPECT_EQ(first->getComponent<UIImage>()->sprite->name, "0b");
    EXPECT_EQ(view->findChild("Title")->getComponent<UIText>()->text, "Monsters");
    // Leaving the pictures tab must hide the preview too, though nobody closed it.
    tap("TabItems");
    EXPECT_FALSE(view->activeSelf());
    grid->clearObject();
    EXPECT_TRUE(grid->list.empty());
}

TEST_F(StorePanel, UseButtonSwitchesTheStoredSet) {
    // Starts from set 0, so that the tap on Set2 is a real change and Set0 has a mark to lose.
    Save::usePack(0);
    store->showStore(StoreController::ui);
    tap("Set2/UseButton");
    EXPECT_EQ(Save::getUsedPack(), 2);
    EXPECT_EQ(
        store->pageUI->findDescendant("Set2")->findChild("UseButton/Text")->getComponent<UIText>()->text,
        StringUtils::actived());
    // Set0 was not tapped, yet its label must go back: choosing one set refreshes the other
    // entries too.
    EXPECT_EQ(
        store->pageUI->findDescendant("Set0")->findChild("UseButton/Text")->getComponent<UIText>()->text,
        StringUtils::active());
}

// Closing has two stages: show turns false at once, while the backdrop stays active until the
// animation is over.
TEST_F(StorePanel, CloseButtonHidesThePanelAfterItsAnimation) {
    store->showStore();
    run(0.3f);
    tap("StoreCloseButton");
    EXPECT_FALSE(store->show);
    run(0.1f);
    EXPECT_TRUE(backdrop->activeSelf());
    // Makes 0.3 s since the tap; after the first 0.1 s the panel still had to be there.
    run(0.2f);
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(StorePanel, TheCardFormSaysWhatItsFieldsTakeAndItsTopUpButtonIsGreyWhileItCannotSend) {
    store->showStore(StoreController::coin);
    run(0.3f);
    auto* coins = store->gameObject()->getComponentInChildren<StoreController2>();
    ASSERT_NE(coins, nullptr);
    // No card settings here: the button is off and looks it.
    GameObject* send = store->gameObject()->findDescendant("SendCardButton");
    ASSERT_NE(send, nullptr);
    auto* button = send->getComponent<UIButton>();
    EXPECT_FALSE(button->interactable);
    ASSERT_NE(button->disabledSprite, nullptr);
    EXPECT_EQ(button->disabledSprite->name, "button_gray");
    for (TextInput* field : {coins->numSeri, coins->numCode}) {
        // Emptied for each field, so the message left by the first cannot pass for one from the
        // second.
        coins->statusText->text.clear();
        // The typed text is meant for the focused field; the focus is taken away again before the
        // loop turns to the other one.
        field->focused = true;
        Input::injectText("12ab");
        run(0.02f);
        field->focused = false;
        // The letters of "12ab" are dropped and the digits stay; just the end of the text is
        // compared. It must hold at least two characters, or the start position would wrap round
        // and substr() would throw.
        EXPECT_EQ(field->text.substr(field->text.size() - 2), "12");
        EXPECT_EQ(coins->statusText->text, Texts::get("card.digits_only"));
    }
}

TEST_F(StorePanel, TheShopIsForgottenWithItsScene) {
    GameObject::destroy(backdrop);
    // Carries out the destruction requested above, so the static pointers can be checked without
    // running a frame.
    GameObject::destroyPending();
    EXPECT_EQ(StoreController::ins, nullptr);
    // Without a panel open() must report failure, which lets a caller notice that nothing was
    // shown.
    EXPECT_FALSE(StoreController::open());
    EXPECT_EQ(UIPackController::staticViewListItem, nullptr);
}

}  // namespace
