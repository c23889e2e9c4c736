// The shop's catalogue and entries: price texts, pictures, purchases for coins (not enough,
// exactly enough), the remove-ads window, picture sets and the "in use" mark, item-pack cards.
#include <set>

#include "StoreFixture.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "session/TimeCountDown.h"
#include "store/ItemShop.h"
#include "store/PackController.h"
#include "store/ShopCatalogue.h"
#include "store/SpriteResource.h"
#include "store/TabHeader.h"
#include "store/UIPackItemController.h"

using namespace platform;

namespace {

// Taps the entry's buy action and says yes when the shop asks first (above 10 coins).
void buy(ItemShop* shop) {
    shop->onClick();
    // The confirmation is null when the click asked nothing, so the helper serves both paths: a
    // price of 10 is settled by onClick alone, while a price of 48 changes no coins until the
    // dialog's button is clicked as well.
    if (platform::GameObject* question = shop->confirmation())
        question->findDescendant("CoinConfirmBuyButton")->getComponent<platform::UIButton>()->click();
}

// Fixture that adds ready-wired shop entries to the store fixture. Entries are created under the
// shared canvas, and a test reads the results from the entry's widgets, from Save and from the
// last toast.
class Catalogue : public StoreTest {
  protected:
    // An entry with every widget.
    ItemShop* entry() {
        GameObject* o = GameObject::create("Entry", canvas);
        ui::rect(o);
        auto* shop = o->addComponent<ItemShop>();
        shop->icon = ui::image(o, "Icon", "")->getComponent<UIImage>();
        shop->itemNumber = ui::text(o, "Number", "", 20)->getComponent<UIText>();
        shop->itemDescription = ui::text(o, "Description", "", 20)->getComponent<UIText>();
        shop->itemCost = ui::text(o, "Cost", "", 20)->getComponent<UIText>();
        shop->coinImage = ui::image(o, "Coin", "coin");
        // The label and its TimeCountDown sit on the same object, so hiding that object hides the
        // running text too. It starts hidden, as an entry shows its price until a remove-ads
        // window runs for it.
        GameObject* countdown = ui::text(o, "Countdown", "", 20);
        shop->timeCountDown = countdown->addComponent<TimeCountDown>();
        shop->timeCountDown->text = countdown->getComponent<UIText>();
        countdown->setActive(false);
        return shop;
    }
    // Many callers pass a temporary record and buy in a later statement, when the temporary is
    // gone. The tests therefore rely on the entry not needing the caller's record after setInfo
    // returns.
    ItemShop* entryFor(const ItemShopBase& record) {
        ItemShop* e = entry();
        e->setInfo(record);
        return e;
    }
};

// ------------------------------------------------------------------------------ the table

TEST_F(Catalogue, TabsHoldTwelveItemPacksThreeSetsAndThreeWindowsWithUniqueOfferIds) {
    EXPECT_EQ(ShopCatalogue::items().size(), 12u);
    EXPECT_EQ(ShopCatalogue::pictureSets().size(), 3u);
    EXPECT_EQ(ShopCatalogue::removeAds().size(), 3u);
    // One set spans all three tabs, so an id must be unique across the whole catalogue and not
    // just within its own tab. The second member of insert's result is false for a duplicate.
    std::set<int> ids;
    for (const auto* list :
         {&ShopCatalogue::items(), &ShopCatalogue::pictureSets(), &ShopCatalogue::removeAds()})
        for (const auto& r : *list) {
            EXPECT_TRUE(ids.insert(r.pack_id).second) << r.pack_id;
            EXPECT_NE(r.pack_id, 0) << "the remove-ads window reads 0 as no pack";
            EXPECT_GE(r.cost, 0);
            EXPECT_GT(r.number, 0);
            // This compares addresses: the lookup has to return the table's own record, not an
            // equal copy. That is why the loops go through pointers and references; a copied r
            // would fail here.
            EXPECT_EQ(ShopCatalogue::byPackId(r.pack_id), &r);
        }
    EXPECT_EQ(ShopCatalogue::byPackId(12345), nullptr);
    // The item packs carry the configured counts.
    std::multiset<int> hints, shuffles, energy, undos;
    // Multisets ignore the order of the table but keep duplicates, so two packs with equal counts
    // or prices still have to appear as two records.
    std::multiset<int> hintPrices, undoPrices;
    for (const auto& r : ShopCatalogue::items()) {
        // In the choice below, an item id that is not hint, random or undo lands in energy. A
        // record with a stray id would give energy one value too many and fail its comparison.
        // Four kinds in three sizes make up the twelve packs.
        ASSERT_EQ(r.item_type, Const::TYPE_ITEM_IN_GAME);
        (r.item_id == Const::REWARD_HINT     ? hints
         : r.item_id == Const::REWARD_RANDOM ? shuffles
         : r.item_id == Const::REWARD_UNDO   ? undos
                                             : energy)
            .insert(r.number);
        if (r.item_id == Const::REWARD_HINT) hintPrices.insert(r.cost);
        if (r.item_id == Const::REWARD_UNDO) undoPrices.insert(r.cost);
    }
    // Undo packs are sold like hint packs, at their prices.
    EXPECT_EQ(undos, (std::multiset<int>{GameConfig::num_undo_lite, GameConfig::num_undo_normal,
                                         GameConfig::num_undo_big}));
    EXPECT_EQ(undoPrices, hintPrices);
    EXPECT_EQ(hints, (std::multiset<int>{GameConfig::num_hint_lite, GameConfig::num_hint_normal,
                                         GameConfig::num_hint_big}));
    EXPECT_EQ(shuffles, (std::multiset<int>{GameConfig::num_random_lite, GameConfig::num_random_normal,
                                            GameConfig::num_random_big}));
    EXPECT_EQ(energy, (std::multiset<int>{GameConfig::num_energy_lite, GameConfig::num_energy_normal,
                                          GameConfig::num_energy_big}));
    // A vector, unlike the multisets above, also fixes the order: the windows have to be listed
    // from the shortest to the longest.
    std::vector<int> days;
    for (const auto& r : ShopCatalogue::removeAds()) days.push_back(r.number);
    EXPECT_EQ(days, (std::vector<int>{1, 7, 30}));
}

// ------------------------------------------------------------------------------ entry texts

TEST_F(Catalogue, EntryShowsCountPriceWithSeparatorsAndCurrencyOnlyForCoinPacks) {
    // The price text is the number with separators, a space and the currency. The space stays when
    // the currency is empty, so 50 in-game coins read "50 " and only the coin pack ends in a unit.
    struct Case {
        int type, cost;
        const char* shown;
    } cases[] = {
        {Const::TYPE_ITEM_COIN, 1234567, "1,234,567 VND"},
        {Const::TYPE_ITEM_IN_GAME, 50, "50 "},
        {Const::TYPE_ITEM_REMOVE_ADS, 1000, "1,000 "},
        {Const::TYPE_ITEM_UI, 0, "0 "},
    };
    for (const Case& c : cases) {
        // The record's fields run: offer id, item id, type, count, price, a value that is 0
        // throughout these tests, and description. Here the count 25 becomes "x25" and the
        // description is shown unchanged.
        ItemShop* e = entryFor({1, 0, c.type, 25, c.cost, 0, "Hints"});
        EXPECT_EQ(e->itemCost->text, c.shown);
        EXPECT_EQ(e->itemNumber->text, "x25");
        EXPECT_EQ(e->itemDescription->text, "Hints");
    }
}

TEST_F(Catalogue, EntryWithoutWidgetsCanStillBeFilledAndBought) {
    // No widget pointer is set on this entry, so setInfo and the purchase both have to cope
    // without icon, labels, coin image and countdown. The price of 10 also keeps the confirmation
    // out of the test.
    GameObject* o = GameObject::create("Bare", canvas);
    auto* shop = o->addComponent<ItemShop>();
    Save::setPlayerCoin(30);
    shop->setInfo({1, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, 10, 10, 0, "Hints"});
    const int before = ItemController::getNumHintItem();
    buy(shop);
    EXPECT_EQ(Save::getPlayerCoin(), 20);
    EXPECT_EQ(ItemController::getNumHintItem(), before + 10);
}

TEST_F(Catalogue, IconLookupByItemId) {
    const SpriteResource& r = SpriteResource::shared();
    // The last three ids, 4, -1 and 100, have no picture of their own and fall back to the hint
    // picture, so an unknown id still yields a usable name.
    const std::pair<int, std::string> table[] = {
        {0, r.item_hint},          {1, r.item_random},     {2, r.item_energy}, {900, r.coin_icon_small},
        {901, r.coin_icon_normal}, {902, r.coin_icon_big}, {999, r.coin_icon}, {800, r.icon_remove_ads},
        {3, r.item_undo},          {4, r.item_hint},       {-1, r.item_hint},  {100, r.item_hint},
    };
    for (const auto& [id, name] : table) EXPECT_EQ(ItemShop::spriteName(r, id), name) << id;
    // Follows the same lookup through a real entry: setInfo has to put a sprite on the icon, not
    // merely know its name. The ASSERT stops the test before a missing sprite is dereferenced.
    ItemShop* e = entryFor({1, 800, Const::TYPE_ITEM_REMOVE_ADS, 1, 5, 0, ""});
    ASSERT_TRUE(e->icon->sprite);
    EXPECT_EQ(e->icon->sprite->name, "icon_remove_ads");
}

// ------------------------------------------------------------------------------ buying for coins

TEST_F(Catalogue, BuyingItemsTakesThePriceAndAddsTheCountOrRefusesWhenCoinsAreShort) {
    struct Case {
        int coins, cost;
        bool sold;
        int coinsAfter;
    } cases[] = {
        {9, 10, false, 9},     // one short
        {10, 10, true, 0},     // exactly the price leaves 0
        {250, 48, true, 202},  // more than enough
        {0, 0, true, 0},       // free
    };
    for (int kind : {Const::REWARD_HINT, Const::REWARD_RANDOM, Const::REWARD_ENERGY, Const::REWARD_UNDO}) {
        for (const Case& c : cases) {
            // Each case starts from an empty store and no toast, so stock, coins or a message from
            // the case before cannot satisfy its checks. The store has to be replaced before the
            // coins are set, or they would go into the old one.
            Storage::useMemoryStore();
            clearToast();
            Save::setPlayerCoin(c.coins);
            const auto type = static_cast<ItemController::ItemType>(kind);
            // The stock is read after the reset and compared as a difference, because a fresh
            // store may hand out starting items. A sale has to add exactly 25 to whatever was
            // there.
            const int before = ItemController::getNumItem(type);
            // The offer id stays 101 for every kind, so the goods have to be chosen by item id and
            // not by offer id.
            buy(entryFor({101, kind, Const::TYPE_ITEM_IN_GAME, 25, c.cost, 0, ""}));
            EXPECT_EQ(Save::getPlayerCoin(), c.coinsAfter) << kind << " " << c.coins;
            EXPECT_EQ(ItemController::getNumItem(type), before + (c.sold ? 25 : 0)) << kind << " " << c.coins;
            EXPECT_EQ(lastToast(), c.sold ? StringUtils::success() : StringUtils::message_not_enough_coin());
        }
    }
}

TEST_F(Catalogue, EachPurchaseReachesTheDiskInOneCommitOfPriceAndGoods) {
    // Each record is paired with the storage key its goods are written under. A picture set is
    // stored under its item id, so offer 205 with item 5 uses the key that ends in 5.
    struct Case {
        ItemShopBase record;
        std::string goodsKey;
    } cases[] = {
        {{101, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, 10, 10, 0, ""},
         ItemController::keyOf(ItemController::hint)},
        {{107, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, 20, 10, 0, ""},
         ItemController::keyOf(ItemController::energy)},
        {{110, Const::REWARD_UNDO, Const::TYPE_ITEM_IN_GAME, 10, 10, 0, ""},
         ItemController::keyOf(ItemController::undo)},
        {{205, 5, Const::TYPE_ITEM_UI, 1, 10, 0, ""}, Save::key_pack_info + "5"},
        {{301, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 1, 10, 0, ""},
         Save::key_time_buy_remove_ads},
    };
    for (const Case& c : cases) {
        TransactionalStore* store = useTransactionalStore();
        Save::setPlayerCoin(40);
        ItemController::getNumHintItem();  // first-run stock, committed on its own
        ItemController::getNumEnergyItem();
        ItemController::getNumUndoItem();
        ItemShop* e = entryFor(c.record);
        // Counted only after the coins, the starting stock and the entry are in place, so that the
        // single commit expected below can only be the purchase. Reading it earlier would count
        // the setup writes as well.
        const size_t before = store->commits.size();
        const int version = ItemController::updateVersion;
        buy(e);
        // Price and goods must share one commit: with two, a stop in between could take the coins
        // without delivering, or deliver for free. The ASSERT also guards the calls to back()
        // below, which need a non-empty list.
        ASSERT_EQ(store->commits.size(), before + 1) << c.goodsKey;
        EXPECT_FALSE(store->hasPending());
        EXPECT_TRUE(store->commits.back().count(Save::key_player_coin)) << c.goodsKey;
        EXPECT_TRUE(store->commits.back().count(c.goodsKey)) << c.goodsKey;
        // A crash now loses nothing of it.
        store->crash();
        // Read back after the simulated crash: 40 coins less the price of 10. The value comes from
        // what was committed, not from writes still waiting.
        EXPECT_EQ(Save::getPlayerCoin(), 30);
        // The version counter is checked for in-game items alone; sets and remove-ads windows
        // change no item count, and the test demands nothing of the counter for them.
        if (c.record.item_type == Const::TYPE_ITEM_IN_GAME) {
            EXPECT_GT(ItemController::updateVersion, version);
        }
    }
}

TEST_F(Catalogue, UnknownItemIdTakesThePriceAndAddsNothing) {
    Save::setPlayerCoin(20);
    const int h = ItemController::getNumHintItem(), r = ItemController::getNumRandomItem(),
              e = ItemController::getNumEnergyItem();
    buy(entryFor({101, 7, Const::TYPE_ITEM_IN_GAME, 5, 10, 0, ""}));
    EXPECT_EQ(Save::getPlayerCoin(), 10);
    EXPECT_EQ(ItemController::getNumHintItem(), h);
    EXPECT_EQ(ItemController::getNumRandomItem(), r);
    EXPECT_EQ(ItemController::getNumEnergyItem(), e);
}

TEST_F(Catalogue, NegativePricesAndCoinPacksSellNothingForCoins) {
    Save::setPlayerCoin(20);
    // Had the sale gone through, subtracting -10 would have raised the balance from 20 to 30, so
    // an unchanged 20 shows that it was refused.
    buy(entryFor({1, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, 5, -10, 0, ""}));
    EXPECT_EQ(Save::getPlayerCoin(), 20);
    // The 22000 of a coin pack is an amount in VND, not in coins. The click answers with the
    // loading text and leaves the coin balance alone.
    buy(entryFor({1, Const::COIN_PACK_SMALL, Const::TYPE_ITEM_COIN, 20, 22000, 0, ""}));
    EXPECT_EQ(Save::getPlayerCoin(), 20);
    EXPECT_EQ(lastToast(), StringUtils::loading());
    GameObject* o = GameObject::create("Empty", canvas);
    o->addComponent<ItemShop>()->onClick();  // no record: nothing happens
    EXPECT_EQ(Save::getPlayerCoin(), 20);
}

TEST_F(Catalogue, BuyingAPictureSetRecordsItOwnedWithoutSwitchingTheBoard) {
    Save::setPlayerCoin(15);
    // Fixes the set in use before buying, so that the last check can tell owning a set from
    // switching to it.
    Save::usePack(0);
    // With 15 coins, a price of 20 is refused and set 5 stays unowned. The same set at exactly 15
    // is then sold and leaves 0. Ownership is asked by item id 5, not by offer id 201.
    buy(entryFor({201, 5, Const::TYPE_ITEM_UI, 1, 20, 0, ""}));
    EXPECT_FALSE(Save::hasPackInfo(5));
    EXPECT_EQ(lastToast(), StringUtils::message_not_enough_coin());
    buy(entryFor({201, 5, Const::TYPE_ITEM_UI, 1, 15, 0, ""}));
    EXPECT_TRUE(Save::hasPackInfo(5));
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_EQ(Save::getUsedPack(), 0);
}

// ------------------------------------------------------------------------------ remove-ads window

TEST_F(Catalogue, RemoveAdsWindowOfThreeDaysStartsTheCountdownJustUnderThreeDays) {
    Save::setPlayerCoin(100);
    ItemShop* e = entryFor({302, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 3, 60, 0, ""});
    EXPECT_TRUE(e->coinImage->activeSelf());
    buy(e);
    EXPECT_EQ(Save::getPlayerCoin(), 40);
    EXPECT_FALSE(Save::canShowAds());
    EXPECT_EQ(Save::getRemoveAdsPackId(), 302);
    EXPECT_EQ(lastToast(), StringUtils::success());
    // The entry updates itself after the sale, with no second setInfo: the coin image goes and the
    // countdown starts.
    EXPECT_FALSE(e->coinImage->activeSelf());
    ASSERT_TRUE(e->timeCountDown->_isRunning);
    // Three days are 259200 seconds. The clock stands still during the purchase, so the first
    // value can be compared exactly.
    EXPECT_EQ(e->timeCountDown->GetTime(), 3 * 86400);
    // The clock moves by one second and the frames by a little more, so the countdown has to tick.
    // The range accepts values from 259198 up to just under 259200, because the exact number of
    // ticks is not the point.
    platform::Clock::setFixedNow(kNow + 1);
    run(1.1f);
    EXPECT_LT(e->timeCountDown->GetTime(), 3 * 86400);
    EXPECT_GE(e->timeCountDown->GetTime(), 3 * 86400 - 2);
    // The window and the coins were committed together.
    EXPECT_TRUE(Storage::persist());
}

TEST_F(Catalogue, ASecondWindowWhileOneRunsIsRefusedAndDoesNotExtendIt) {
    Save::setPlayerCoin(500);
    buy(entryFor({301, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 1, 15, 0, ""}));
    ASSERT_EQ(Save::getPlayerCoin(), 485);
    const int remain = Save::getTimeRemoveAdsRemain();
    platform::Clock::setFixedNow(kNow + 3600);
    // The refused offers have ids 301, 307 and 330, so the running offer is tried again along with
    // two others. The balance of 485 covers each price of 15, so a lack of coins cannot be the
    // reason for the refusal.
    for (int days : {1, 7, 30}) {
        buy(entryFor({300 + days, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, days, 15, 0, ""}));
        EXPECT_EQ(lastToast(), ItemShop::removeAdsBoughtText());
    }
    EXPECT_EQ(Save::getPlayerCoin(), 485);
    EXPECT_EQ(Save::getRemoveAdsPackId(), 301);
    // Only the elapsed hour may be missing: a one-day window of 86400 seconds has 82800 left. A
    // refused purchase that restarted or lengthened the window would show here.
    EXPECT_EQ(Save::getTimeRemoveAdsRemain(), remain - 3600);
}

TEST_F(Catalogue, AfterTheWindowEndsANewOneStartsFromNow) {
    Save::setPlayerCoin(500);
    buy(entryFor({301, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 1, 15, 0, ""}));
    platform::Clock::setFixedNow(kNow + 86400);  // exactly over
    // The end of the window is exclusive: at exactly 86400 seconds after the purchase ads may show
    // again, which also allows the next sale.
    EXPECT_TRUE(Save::canShowAds());
    ItemShop* week = entryFor({302, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 7, 60, 0, ""});
    EXPECT_FALSE(week->timeCountDown->_isRunning);
    buy(week);
    // Both windows were paid for: 500 less 15 less 60 leaves 425.
    EXPECT_EQ(Save::getPlayerCoin(), 425);
    EXPECT_EQ(Save::getRemoveAdsPackId(), 302);
    // The new window counts from the moved clock and gets its full 604800 seconds, with nothing
    // added or taken for the one that ended.
    EXPECT_EQ(Save::getTimeRemoveAdsRemain(), 7 * 86400);
}

TEST_F(Catalogue, RunningWindowShowsItsCountdownOnlyOnItsOwnOffer) {
    // Writes the window directly, without a sale, so the entries below meet it already running
    // when they are filled. An entry recognises it as its own by the offer id 302.
    Save::buyRemoveAdsPack(302, 7);
    ItemShop* own = entryFor({302, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 7, 60, 0, ""});
    ItemShop* other = entryFor({303, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 30, 200, 0, ""});
    EXPECT_TRUE(own->timeCountDown->_isRunning);
    EXPECT_FALSE(own->coinImage->activeSelf());
    EXPECT_FALSE(other->timeCountDown->_isRunning);
    EXPECT_TRUE(other->coinImage->activeSelf());
    // The countdown ends with the window: the entry shows its price again.
    platform::Clock::setFixedNow(kNow + 7 * 86400);
    // Shortens the countdown's own time to half a second, so 2.5 seconds of frames carry it past
    // zero instead of a week's worth. The clock was moved first, so the window is already over
    // when the entry decides what to show.
    own->timeCountDown->time = 0.5f;
    run(2.5f);
    EXPECT_FALSE(own->timeCountDown->_isRunning);
    EXPECT_TRUE(own->coinImage->activeSelf());
    EXPECT_TRUE(own->itemCost->gameObject()->activeSelf());
}

TEST_F(Catalogue, UnreadablePurchaseDateCountsAsNoWindowSoTheOfferSellsAgain) {
    Save::setPlayerCoin(100);
    // These values are written straight to storage, past the purchase code. The id matches the
    // offer and the length is 30 days, so a date that could be read as recent would block the
    // sale; the unreadable date alone makes the window count as absent.
    Storage::setInt(Save::key_remove_ads_pack_id, 301);
    Storage::setString(Save::key_time_buy_remove_ads, "not a date");
    Storage::setInt(Save::key_time_remove_ads, 30);
    ItemShop* e = entryFor({301, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 1, 15, 0, ""});
    EXPECT_FALSE(e->timeCountDown->_isRunning);
    buy(e);
    EXPECT_EQ(Save::getPlayerCoin(), 85);
    // The purchase has replaced the unreadable date with a valid one, so the new window takes
    // effect at once.
    EXPECT_FALSE(Save::canShowAds());
}

// ------------------------------------------------------------------------------ picture sets

class PictureSets : public Catalogue {
  protected:
    // Builds a picture-set card with its shop entry on the same object. Ids 0 to 2 are free and
    // higher ids cost 30, so set 5 becomes offer 205 at 30 coins. Neither button gets a handler,
    // because the tests call use and buy directly.
    UIPackItemController* set(int id) {
        GameObject* o = GameObject::create("Set" + std::to_string(id), canvas);
        ui::rect(o);
        o->addComponent<UIImage>();
        auto* pack = o->addComponent<UIPackItemController>();
        pack->itemShop = o->addComponent<ItemShop>();
        pack->back = o->getComponent<UIImage>();
        GameObject* use = ui::button(o, "Use", "", StringUtils::active(), nullptr);
        pack->btn_use = use->getComponent<UIButton>();
        pack->btn_buy_text = use->findChild("Text")->getComponent<UIText>();
        pack->btn_coin = ui::button(o, "Buy", "", "", nullptr)->getComponent<UIButton>();
        pack->coin = ui::text(o, "Cost", "", 20)->getComponent<UIText>();
        // Comes last because it fills the widgets wired above, and a card whose set is in use also
        // takes the shared mark at this point.
        pack->setData({200 + id, id, Const::TYPE_ITEM_UI, 1, id > 2 ? 30 : 0, 0, "Set"});
        return pack;
    }
    // The mark is held in static pointers that outlive a single test. They are cleared before the
    // base tears down, so the next test does not start with a mark on widgets from this one.
    void TearDown() override {
        UIPackItemController::lastText = nullptr;
        UIPackItemController::lastButtonUse = nullptr;
        UIPackItemController::lastBack = nullptr;
        Catalogue::TearDown();
    }
};

TEST_F(PictureSets, UsingBAfterATurnsABackToActivateAndBToUsed) {
    // The set in use is stored before the cards are built, because each card takes its first state
    // from it: a starts as used with its button disabled.
    Save::usePack(0);
    UIPackItemController* a = set(0);
    UIPackItemController* b = set(1);
    EXPECT_TRUE(a->isDefault);
    EXPECT_EQ(a->btn_buy_text->text, StringUtils::actived());
    EXPECT_FALSE(a->btn_use->interactable);
    EXPECT_EQ(b->btn_buy_text->text, StringUtils::active());
    // The cards hold no reference to each other. The static pointers lead from b to the label and
    // button marked last, which are a's; these are turned back before b's own become the mark.
    b->use();
    EXPECT_EQ(a->btn_buy_text->text, StringUtils::active());
    EXPECT_TRUE(a->btn_use->interactable);
    EXPECT_EQ(b->btn_buy_text->text, StringUtils::actived());
    EXPECT_FALSE(b->btn_use->interactable);
    EXPECT_EQ(Save::getUsedPack(), 1);
    EXPECT_EQ(UIPackItemController::lastText, b->btn_buy_text);
}

TEST_F(PictureSets, TheDefaultStoredPackMarksTheSetTheBoardShows) {
    // Nothing stored: pack 100, which the board draws as set 100 mod 3 = 1.
    UIPackItemController* sets[3] = {set(0), set(1), set(2)};
    EXPECT_FALSE(sets[0]->isInUsed());
    EXPECT_TRUE(sets[1]->isInUsed());
    EXPECT_FALSE(sets[2]->isInUsed());
    EXPECT_FALSE(sets[0]->isDownload());
}

TEST_F(PictureSets, ASetThatIsNotBuiltInIsBoughtBeforeItCanBeUsed) {
    Save::setPlayerCoin(40);
    UIPackItemController* extra = set(5);
    EXPECT_FALSE(extra->isDefault);
    EXPECT_FALSE(extra->isOwned());
    EXPECT_TRUE(extra->btn_coin->gameObject()->activeSelf());
    EXPECT_FALSE(extra->btn_use->gameObject()->activeSelf());
    // The card writes the bare number, without the trailing space that a shop entry's own price
    // text has.
    EXPECT_EQ(extra->coin->text, "30");
    extra->use();  // not owned: nothing
    EXPECT_NE(Save::getUsedPack(), 5);
    extra->buy();  // 30 coins: the shop asks first
    // Asking must change nothing yet: the coins stay at 40 and the set stays unowned until the
    // dialog is answered.
    EXPECT_EQ(Save::getPlayerCoin(), 40);
    EXPECT_FALSE(extra->isOwned());
    ASSERT_NE(extra->itemShop->confirmation(), nullptr);
    // The buy helper does not fit here, since it starts at the shop entry's onClick while this
    // purchase starts at the card's buy. The dialog is therefore answered by hand.
    extra->itemShop->confirmation()
        ->findDescendant("CoinConfirmBuyButton")
        ->getComponent<platform::UIButton>()
        ->click();
    EXPECT_EQ(Save::getPlayerCoin(), 10);
    EXPECT_TRUE(extra->isOwned());
    // The sale finishes inside the shop entry, yet the card has to notice it and swap its buy
    // button for the use button.
    EXPECT_FALSE(extra->btn_coin->gameObject()->activeSelf());
    EXPECT_TRUE(extra->btn_use->gameObject()->activeSelf());
}

TEST_F(PictureSets, TheMarkIsForgottenWithItsEntry) {
    Save::usePack(2);
    UIPackItemController* c = set(2);
    EXPECT_EQ(UIPackItemController::lastText, c->btn_buy_text);
    // destroy only queues the object; destroyPending carries it out. The pointers are checked
    // after both, when the label and button they marked are gone.
    GameObject::destroy(c->gameObject());
    GameObject::destroyPending();
    EXPECT_EQ(UIPackItemController::lastText, nullptr);
    EXPECT_EQ(UIPackItemController::lastButtonUse, nullptr);
    set(0)->use();  // no dangling mark is touched
    // With the mark empty, use has no earlier card to turn back and still has to store the new
    // set.
    EXPECT_EQ(Save::getUsedPack(), 0);
}

// ------------------------------------------------------------------------------ small pieces

TEST_F(Catalogue, PackCardFindsItsTextsByNameAndShowsTheContents) {
    GameObject* card = GameObject::create("Pack", canvas);
    auto text = [](GameObject* parent, const std::string& name) {
        return ui::text(parent, name, "?", 10)->getComponent<UIText>();
    };
    // The texts start as "?", so one that the card failed to find, or left alone, is told apart
    // from one set to an empty string.
    UIText* name = text(card, "Name");
    UIText* detail = text(card, "Detail");
    UIText* value = text(GameObject::create("Buy", card), "TextValue");
    GameObject* rewards = GameObject::create("Rewards", card);
    UIText* hint = text(GameObject::create("Hint", rewards), "Text");
    UIText* energy = text(GameObject::create("Energy", rewards), "Text");
    // The trailing space belongs to the object's name. The lookup goes by exact name, so trimming
    // it here would leave the shuffle text unfound.
    UIText* random = text(GameObject::create("Random ", rewards), "Text");
    auto* pack = card->addComponent<PackController>();
    // The columns are hint, shuffle and energy. One card goes through all three sizes, so each
    // update also has to replace the texts of the size before it.
    const std::tuple<PackController::PackType, const char*, const char*, const char*> table[] = {
        {PackController::big, "+60", "+60", "+120"},
        {PackController::normal, "+25", "+25", "+50"},
        {PackController::small, "+10", "+10", "+20"},
    };
    for (const auto& [type, h, r, e] : table) {
        pack->updateInfo("Big pack", "not shown", "99", type);
        EXPECT_EQ(name->text, "Big pack");
        // The second argument is accepted but not displayed; the detail text is emptied instead.
        EXPECT_EQ(detail->text, "");
        EXPECT_EQ(value->text, "99");
        EXPECT_EQ(hint->text, h);
        EXPECT_EQ(random->text, r);
        EXPECT_EQ(energy->text, e);
    }
}

TEST_F(Catalogue, TabHeaderShowsOneOfItsTwoObjects) {
    GameObject* o = GameObject::create("Tab", canvas);
    GameObject* on = GameObject::create("On", o);
    GameObject* off = GameObject::create("Off", o);
    auto* tab = o->addComponent<TabHeader>();
    tab->objActive = on;
    tab->objInActive = off;
    // Writing the field changes nothing on screen by itself; the short run below gives the
    // component the frame in which it applies it. The later setActive call switches both objects
    // at once, without another frame.
    tab->active = true;
    run(0.02f);  // applied when created
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    tab->setActive(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
}

// A plain test without the fixture, because a record needs neither canvas nor storage.
TEST(ItemShopBaseRecord, CurrencyIsVndOnlyForCoinPacks) {
    EXPECT_EQ(ItemShopBase(1, 900, Const::TYPE_ITEM_COIN, 20, 22000, 0, "").getCurrency(), "VND");
    // The 7 is not one of the known types and stands for any other value: it too gets an empty
    // currency, not VND.
    for (int type : {Const::TYPE_ITEM_IN_GAME, Const::TYPE_ITEM_UI, Const::TYPE_ITEM_REMOVE_ADS, 7})
        EXPECT_EQ(ItemShopBase(1, 0, type, 1, 1, 0, "").getCurrency(), "");
}

}  // namespace
