// Coin packs through the purchase service: initialisation, the confirmation panel, grants and
// their log, failures, unique transaction ids, and a purchase interrupted by a crash that is
// delivered again at the next start and granted exactly once.
#include <nlohmann/json.hpp>
#include <set>

#include "StoreFixture.h"
#include "platform/Device.h"
#include "platform/ScratchDir.h"
#include "platform/SqliteStore.h"
#include "platform/Storage.h"
#include "screens/Loading.h"
#include "common/GameConfig.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "store/LocalPurchaseService.h"
#include "store/Purchaser.h"

using namespace platform;

namespace {

// Buys coin packs as a player would: a test registers a store service, starts a purchaser on it,
// asks for a product and clicks the confirmation panel's buttons by object name. An approved
// purchase goes from the service's pending list in Storage to the purchaser, which adds the coins,
// notes the transaction id as granted and confirms it, and confirming takes it off the list. The
// service must be registered before the purchaser's first frame, because that frame initialises it
// and delivers what is still pending. Later fixtures and small service or store subclasses replace
// one step, such as a confirmation or a commit, to stop this path at a chosen point.
class Purchases : public StoreTest {
  protected:
    // Installs a local store service and a purchaser started on the next frame.
    LocalPurchaseService* install() {
        // Services takes ownership, so the plain pointer is taken before the move. It is good only
        // until another service is registered in its place.
        auto service = std::make_unique<LocalPurchaseService>();
        LocalPurchaseService* raw = service.get();
        Services::setPurchases(std::move(service));
        return raw;
    }
    Purchaser* purchaser() {
        GameObject* o = GameObject::create("Purchaser");
        Purchaser* p = o->addComponent<Purchaser>();
        // Pending purchases are delivered within this run too, so the restart tests can check the
        // coins as soon as this helper returns.
        run(0.02f);  // start() initialises
        return p;
    }
    static GameObject* button(const std::string& name) { return GameObject::find(name); }
    // A failed ASSERT leaves only this helper, not the test that called it, so a missing button is
    // reported here and the test's own expectations still run afterwards.
    static void tap(const std::string& name) {
        GameObject* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        b->getComponent<UIButton>()->click();
    }
    void TearDown() override {
        // The static pointer would otherwise carry this test's purchaser into the next test.
        Purchaser::ins = nullptr;
        StoreTest::TearDown();
    }
};

TEST_F(Purchases, BuyingBeforeTheServiceIsReadyShowsTheErrorAndChangesNothing) {
    install();
    GameObject* o = GameObject::create("Purchaser");
    // No frame runs after the component is added, so start() has not been called and the purchase
    // meets an uninitialised purchaser.
    Purchaser* p = o->addComponent<Purchaser>();  // not started yet: not initialised
    // A balance other than the default 0 makes both a grant and a reset visible.
    Save::setPlayerCoin(7);
    EXPECT_FALSE(p->IsInitialized());
    p->BuyProductID(Purchaser::kProductIDNormalPack);
    EXPECT_EQ(lastToast(), StringUtils::error());
    EXPECT_TRUE(Log::contains("BuyProductID FAIL. Not initialized."));
    EXPECT_EQ(button("PurchaseConfirmation"), nullptr);
    EXPECT_EQ(Save::getPlayerCoin(), 7);
}

TEST_F(Purchases, WithoutAStoreServiceEveryPurchaseFailsWithTheErrorToast) {
    Purchaser* p = purchaser();  // the default service sells nothing
    EXPECT_FALSE(p->IsInitialized());
    // The failure is logged during the frame run by purchaser(). Buying afterwards is still
    // allowed to be called and ends in the error toast rather than in a panel.
    EXPECT_TRUE(logHas("OnInitializeFailed InitializationFailureReason:"));
    p->BuyProductID(Purchaser::kProductIDSmallPack);
    EXPECT_EQ(lastToast(), StringUtils::error());
    EXPECT_EQ(Save::getPlayerCoin(), 0);
}

TEST_F(Purchases, ConfirmationPanelNamesProductAndPriceAndBuyGrantsTheCoinsOnce) {
    LocalPurchaseService* service = install();
    Purchaser* p = purchaser();
    ASSERT_TRUE(p->IsInitialized());
    Save::setPlayerCoin(5);
    p->BuyProductID(Purchaser::kProductIDNormalPack);
    ASSERT_TRUE(service->isAsking());
    GameObject* product = button("PurchaseProduct");
    GameObject* price = button("PurchasePrice");
    ASSERT_TRUE(product && price);
    EXPECT_EQ(product->getComponent<UIText>()->text, "60 coins");
    EXPECT_EQ(price->getComponent<UIText>()->text, "$1.99");
    EXPECT_EQ(Save::getPlayerCoin(), 5);  // nothing before Buy

    tap("PurchaseBuyButton");
    EXPECT_FALSE(service->isAsking());
    // 5 coins before plus the pack's 60 gives 65, already in place when the click returns: no
    // frame has to run between Buy and the grant.
    EXPECT_EQ(Save::getPlayerCoin(), 65);
    EXPECT_EQ(lastToast(), StringUtils::success());
    EXPECT_EQ(Storage::getInt(Save::key_purchaser_progress, 0), 1);
    const auto log = GameStatic::getLogBuyCoinData();
    ASSERT_EQ(log.size(), 1u);
    // The record holds its numbers as strings, and player_coin is the balance after the grant, 65,
    // not the 5 before it. The normal pack's id is "mediumPack".
    EXPECT_EQ(log[0]["pack_id"], "mediumPack");
    EXPECT_EQ(log[0]["coin_add"], "60");
    EXPECT_EQ(log[0]["player_coin"], "65");
    const std::string tx = log[0]["transaction_id"];
    EXPECT_FALSE(tx.empty());
    // The id in the sale's record and the id in the list of granted purchases must be the same
    // one, since a repeated delivery is recognised by it.
    EXPECT_TRUE(Purchaser::isGranted(tx));
    EXPECT_TRUE(LocalPurchaseService::pending().empty());  // confirmed
    // A few frames pass before the panel is looked for, so it need not vanish within the click
    // itself.
    run(0.1f);
    EXPECT_EQ(button("PurchaseConfirmation"), nullptr);
}

TEST_F(Purchases, EachPackGrantsItsConfiguredCoins) {
    install();
    Purchaser* p = purchaser();
    const std::pair<std::string, int> packs[] = {{Purchaser::kProductIDSmallPack, GameConfig::small_count},
                                                 {Purchaser::kProductIDNormalPack, GameConfig::medium_count},
                                                 {Purchaser::kProductIDBigPack, GameConfig::big_count}};
    // The balance is never reset between packs, so the expected value is a running total: 20, then
    // 20 + 60 = 80, then 80 + 120 = 200.
    int expected = 0;
    for (const auto& [id, coins] : packs) {
        p->BuyProductID(id);
        tap("PurchaseBuyButton");
        expected += coins;
        EXPECT_EQ(Save::getPlayerCoin(), expected) << id;
        // Each panel uses the same button names. The frame lets the closed panel go before the
        // next one opens, so that tap() finds the new button.
        run(0.02f);
    }
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 3u);
}

TEST_F(Purchases, CancelShowsTheErrorAndGrantsNothing) {
    LocalPurchaseService* service = install();
    Purchaser* p = purchaser();
    p->BuyProductID(Purchaser::kProductIDBigPack);
    tap("PurchaseCancelButton");
    EXPECT_FALSE(service->isAsking());
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_EQ(lastToast(), StringUtils::error());
    // The failure is logged with the store's own product id, here the Google Play one for
    // "bigPack", while the purchaser is called with the short id.
    EXPECT_TRUE(
        Log::contains("OnPurchaseFailed: FAIL. Product: 'com.twinlink.game.big', PurchaseFailureReason: " +
                      LocalPurchaseService::kCancelled));
    EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty());
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
}

TEST_F(Purchases, AFailedPurchaseHidesTheWaitOverlay) {
    install();
    Purchaser* p = purchaser();
    // The overlay object has to exist before showLoading() can show it. It is shown after the
    // panel opens, so the cancelled purchase is what must take it down.
    Loading::createOverlay();
    p->BuyProductID(Purchaser::kProductIDSmallPack);
    Loading::showLoading(StringUtils::loading());
    ASSERT_TRUE(Loading::isLoading());
    tap("PurchaseCancelButton");
    EXPECT_FALSE(Loading::isLoading());
}

TEST_F(Purchases, UnknownProductsAreRefusedBeforeAndAfterTheService) {
    install();
    Purchaser* p = purchaser();
    // This id is in no product list, so the purchaser refuses it itself and the service never
    // opens a panel.
    p->BuyProductID("goldPack");
    EXPECT_EQ(lastToast(), StringUtils::error());
    EXPECT_TRUE(logHas("BuyProductID: FAIL. Not purchasing product"));
    EXPECT_EQ(GameObject::find("PurchaseConfirmation"), nullptr);

    // A completed purchase of an unknown product (from the service) grants nothing, shows the
    // error and is still reported complete.
    clearToast();
    // Writing the pending list directly stands for a purchase the store completed earlier.
    // redeliver() then passes it on to the purchaser as it would at a start.
    Storage::setString(LocalPurchaseService::kPendingKey,
                       R"([{"transaction_id":"TX-odd","product_id":"goldPack"}])");
    // The cast holds because install() registered a LocalPurchaseService; redeliver() is called on
    // that type, not through the general service interface.
    static_cast<LocalPurchaseService&>(Services::purchases()).redeliver();
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_EQ(lastToast(), StringUtils::error());
    EXPECT_TRUE(Log::contains("ProcessPurchase: FAIL. Unrecognized product: 'goldPack'"));
    // Reporting it complete takes it off the list. If it stayed, the same unknown product would
    // come back with its error at each start.
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
}

TEST_F(Purchases, ASecondPurchaseWhileOneIsBeingConfirmedFails) {
    LocalPurchaseService* service = install();
    Purchaser* p = purchaser();
    p->BuyProductID(Purchaser::kProductIDSmallPack);
    // Clears the toast so that the error checked below can only come from the second request.
    clearToast();
    p->BuyProductID(Purchaser::kProductIDBigPack);
    EXPECT_EQ(lastToast(), StringUtils::error());
    ASSERT_NE(service->askingProduct(), nullptr);
    // The refused request must leave the first one as it was: the panel still asks for the small
    // pack, and Buy grants 20 coins, not 120.
    EXPECT_EQ(service->askingProduct()->id, Purchaser::kProductIDSmallPack);
    tap("PurchaseBuyButton");
    EXPECT_EQ(Save::getPlayerCoin(), GameConfig::small_count);
}

TEST_F(Purchases, TransactionIdsAreUnique) {
    install();
    Purchaser* p = purchaser();
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        p->BuyProductID(Purchaser::kProductIDSmallPack);
        tap("PurchaseBuyButton");
        run(0.02f);
    }
    // The set drops duplicates, so 20 entries in it prove 20 different ids.
    for (const auto& e : GameStatic::getLogBuyCoinData()) ids.insert(e["transaction_id"].get<std::string>());
    EXPECT_EQ(ids.size(), 20u);
    // A repeated id would be taken for an old purchase and add no coins, so the balance, 20 * 20 =
    // 400, checks uniqueness a second time.
    EXPECT_EQ(Save::getPlayerCoin(), 20 * GameConfig::small_count);
}

TEST_F(Purchases, StoreSpecificIdsAreTheApplicationIdWithTheStoreSuffix) {
    // The suffixes follow no common rule: Apple's are the longer ones, and the medium pack is
    // "normalpack" there but "medium" on Google Play. An id can therefore not be derived from the
    // short name.
    const std::tuple<std::string, std::string, std::string> table[] = {
        {"smallPack", "com.twinlink.game.smallpack", "com.twinlink.game.small"},
        {"mediumPack", "com.twinlink.game.normalpack", "com.twinlink.game.medium"},
        {"bigPack", "com.twinlink.game.bigpack", "com.twinlink.game.big"},
    };
    for (const auto& [id, apple, google] : table) {
        EXPECT_EQ(Purchaser::appleId(id), apple);
        EXPECT_EQ(Purchaser::googlePlayId(id), google);
    }
    const auto products = Purchaser::products();
    // The order of the list matters here: prices are checked by position, from the cheapest pack
    // to the dearest.
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].price, "$0.99");  // the currency sign first
    EXPECT_EQ(products[1].price, "$1.99");
    EXPECT_EQ(products[2].price, "$5.49");
}

TEST_F(Purchases, RestoreIsRefusedOffApplePlatforms) {
    install();
    Purchaser* p = purchaser();
    p->RestorePurchases();
    // The platform's name is taken from Device instead of being written out, so the test holds on
    // whichever non-Apple platform it runs.
    EXPECT_TRUE(Log::contains("RestorePurchases FAIL. Not supported on this platform. Current = " +
                              Device::platformName()));
}

// ------------------------------------------------------------------------------ crashes

// A store service whose confirmations never reach the disk: the process dies right after the
// game granted the purchase.
class DyingService : public LocalPurchaseService {
  public:
    // Doing nothing leaves the purchase in the pending list, as confirm() is what removes it. The
    // grant itself has been made by the time this is called.
    void confirm(const std::string&) override {}
};

// Runs the purchase tests on a real database file, so that what was committed can be told from
// what was only in memory. A test calls openStore() before it writes anything, and restart() to
// play the crash and the next start.
class PurchaseCrash : public Purchases {
  protected:
    // The same path each time: reopening it brings back what the previous run committed.
    void openStore() { Storage::openFile(dir.file("save.db")); }
    // A new run: the old objects are gone, the file is opened again.
    void restart(std::unique_ptr<LocalPurchaseService> service) {
        Purchaser::ins = nullptr;
        // The engine's objects are made anew, so the fixture's canvas and toast pool, which belong
        // to the old run, must be built again below before a toast can be shown or read.
        Engine::initForTests();
        Storage::close();  // uncommitted writes are lost, as in a crash
        openStore();
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        toasts = GameObject::create("ToastPool", canvas);
        ui::rect(toasts)->stretch();
        GameStatic::toastPool = toasts;
        // Registered after the file is open and before the purchaser starts, because the first
        // frame reads the pending list from the file and delivers it through this service.
        Services::setPurchases(std::move(service));
        purchaser();
    }
    // The file is closed and the memory store put back before the scratch folder, a member, is
    // destroyed with the fixture. Later tests then do not write to this file.
    void TearDown() override {
        Purchases::TearDown();
        Storage::close();
        Storage::useMemoryStore();
    }
    ScratchDir dir;
};

TEST_F(PurchaseCrash, APurchaseCompletedButNeverProcessedIsGrantedOnceAtTheNextStart) {
    openStore();
    Save::setPlayerCoin(3);
    LocalPurchaseService* service = install();
    // No purchaser exists in this run, so the test gives the service its products itself;
    // otherwise the purchaser's start does it.
    service->initialize(Purchaser::products(), nullptr);
    // The game dies before it hears of the completed purchase.
    service->onPurchase = [](const PurchaseResult&) {};
    service->buy(Purchaser::kProductIDNormalPack);
    // Approves without the panel's button. The service records the purchase in its pending list
    // and then calls the empty handler above, so no coins are added.
    service->approve();
    ASSERT_EQ(LocalPurchaseService::pending().size(), 1u);
    const std::string tx = LocalPurchaseService::pending()[0].transactionId;

    restart(std::make_unique<LocalPurchaseService>());
    // 3 + 60 = 63: both the old balance and the pending purchase came back from the file.
    EXPECT_EQ(Save::getPlayerCoin(), 63);
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
    ASSERT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
    EXPECT_EQ(GameStatic::getLogBuyCoinData()[0]["transaction_id"], tx);

    // A second start with nothing pending shows that the first delivery was confirmed on the file
    // and not merely in memory.
    restart(std::make_unique<LocalPurchaseService>());
    EXPECT_EQ(Save::getPlayerCoin(), 63);
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
}

TEST_F(PurchaseCrash, APurchaseGrantedButNotConfirmedIsDeliveredAgainAndOnlyConfirmed) {
    openStore();
    Save::setPlayerCoin(0);
    Services::setPurchases(std::make_unique<DyingService>());
    Purchaser* p = purchaser();
    p->BuyProductID(Purchaser::kProductIDBigPack);
    tap("PurchaseBuyButton");
    ASSERT_EQ(Save::getPlayerCoin(), 120);
    ASSERT_EQ(LocalPurchaseService::pending().size(), 1u);  // the confirmation was lost

    // This service confirms normally. It delivers the purchase again, the purchaser finds its id
    // among the granted ones in the file, and only the confirmation is made up for: the coins stay
    // at 120 and the sale keeps its single record.
    restart(std::make_unique<LocalPurchaseService>());
    EXPECT_EQ(Save::getPlayerCoin(), 120);  // not granted twice
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
    EXPECT_TRUE(logHas("was granted before; confirming it only"));
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
}

// The file store flushes the grant to the disk before the service hears of it, and only then.
class FlushCountingService : public LocalPurchaseService {
  public:
    // Both lists gain one entry per confirmation, so the same index in each describes the same
    // purchase.
    std::vector<size_t> flushesAtConfirm;
    std::vector<int> coinsOnFileAtConfirm;
    // Must be set before the first confirmation, which opens a second store on this path.
    std::string path;
    void confirm(const std::string& transactionId) override {
        // The cast throws if the current store is not the file store, so this service works only
        // after openStore().
        flushesAtConfirm.push_back(dynamic_cast<SqliteStore&>(Storage::store()).durableSyncs());
        // A separate connection to the same file sees only committed data, so it shows what a
        // crash at this moment would leave. The default -1 tells a missing balance from a balance
        // of 0.
        SqliteStore reader(path);
        coinsOnFileAtConfirm.push_back(reader.getInt(Save::key_player_coin, -1));
        LocalPurchaseService::confirm(transactionId);
    }
};

TEST_F(PurchaseCrash, TheFileStoreFlushesEachGrantOnceBeforeItsConfirmation) {
    openStore();
    auto owned = std::make_unique<FlushCountingService>();
    FlushCountingService* service = owned.get();
    service->path = dir.file("save.db");
    Services::setPurchases(std::move(owned));
    Purchaser* p = purchaser();
    auto& store = dynamic_cast<SqliteStore&>(Storage::store());
    // Read after the purchaser has started, so any flush made while starting is not counted.
    const size_t before = store.durableSyncs();
    for (const std::string& pack : {Purchaser::kProductIDSmallPack, Purchaser::kProductIDBigPack}) {
        p->BuyProductID(pack);
        tap("PurchaseBuyButton");
        run(0.02f);
    }
    ASSERT_EQ(service->flushesAtConfirm.size(), 2u);
    // Exactly one more than before: the service's own record of the purchase and the grant
    // together cost a single flush. The second entry being before + 2 also shows that the first
    // confirmation added none.
    EXPECT_EQ(service->flushesAtConfirm[0], before + 1);
    EXPECT_EQ(service->flushesAtConfirm[1], before + 2);
    // The file already held 20 coins at the first confirmation and 20 + 120 = 140 at the second.
    EXPECT_EQ(service->coinsOnFileAtConfirm,
              (std::vector<int>{GameConfig::small_count, GameConfig::small_count + GameConfig::big_count}));
    // Play saves are committed without a flush.
    Save::setPlayerCoin(1);
    Save::saveScore(100, 2, 1);
    // Still two, so neither the second confirmation nor these two saves flushed.
    EXPECT_EQ(store.durableSyncs(), before + 2);
}

TEST_F(PurchaseCrash, ACrashWhileThePanelIsOpenBuysNothing) {
    openStore();
    Services::setPurchases(std::make_unique<LocalPurchaseService>());
    Purchaser* p = purchaser();
    // The panel is left open without an answer. A purchase enters the pending list only on
    // approval, so the next start finds nothing to deliver.
    p->BuyProductID(Purchaser::kProductIDSmallPack);
    restart(std::make_unique<LocalPurchaseService>());
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
}

TEST_F(PurchaseCrash, APendingPurchaseWithoutATransactionIdIsSetAsideAndNeverGranted) {
    openStore();
    Save::setPlayerCoin(500);
    Storage::setString(LocalPurchaseService::kPendingKey,
                       R"([{"transaction_id":"","product_id":"mediumPack"},)"
                       R"({"transaction_id":"TX-ok","product_id":"smallPack"}])");
    // restart() drops uncommitted writes, so without this the list and the 500 coins might never
    // reach the first start.
    ASSERT_TRUE(Storage::persist());
    // The first start sorts the two records out; the other two show that neither the grant nor the
    // set-aside record is repeated.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        restart(std::make_unique<LocalPurchaseService>());
        EXPECT_EQ(Save::getPlayerCoin(), 520);  // the small pack once, the record without an id never
        EXPECT_TRUE(LocalPurchaseService::pending().empty());
    }
    // One entry after three starts. The keys are in alphabetical order because the JSON library
    // sorts an object's keys when writing, so the text differs from the one stored above.
    EXPECT_EQ(Storage::getString(LocalPurchaseService::kSetAsideKey, ""),
              R"([{"product_id":"mediumPack","transaction_id":""}])");
    ASSERT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
    EXPECT_EQ(GameStatic::getLogBuyCoinData()[0]["transaction_id"], "TX-ok");
}

TEST_F(Purchases, APurchaseWithoutAUsableTransactionIdFromTheServiceIsNotGranted) {
    install();
    Purchaser* p = purchaser();
    Log::clearRecent();
    // Four kinds of unusable id: empty, with a control character, with a byte that is never valid
    // in UTF-8, and one of 300 characters. Each gets a cleared toast first, so each must raise its
    // own error.
    for (const std::string id :
         {std::string(), std::string("TX\n1"), std::string("\xff"), std::string(300, 'x')}) {
        PurchaseResult r;
        r.success = true;
        r.productId = Purchaser::kProductIDBigPack;
        r.transactionId = id;
        clearToast();
        // Called directly, as the local service makes proper ids and would not produce these.
        p->ProcessPurchase(r);
        EXPECT_EQ(lastToast(), StringUtils::error());
    }
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_TRUE(logHas("has no usable transaction id"));
}

TEST_F(Purchases, EveryGrantedIdIsKeptSoAnOldPurchaseDeliveredAgainIsNotGrantedTwice) {
    LocalPurchaseService* service = install();
    nlohmann::json old = nlohmann::json::array();
    // The list of granted ids is a JSON array of strings, oldest first. It is stored before the
    // purchaser starts, as if left by earlier runs.
    for (int i = 0; i < 250; ++i) old.push_back("TX-" + std::to_string(i));
    Storage::setString(Purchaser::kGrantedKey, old.dump());
    Purchaser* p = purchaser();
    // Three more purchases bring the list to 253 ids. If it were cut to a fixed length, "TX-0" at
    // its front would be the first to go.
    for (int i = 0; i < 3; ++i) {
        p->BuyProductID(Purchaser::kProductIDSmallPack);
        tap("PurchaseBuyButton");
        run(0.02f);
    }
    ASSERT_EQ(Save::getPlayerCoin(), 3 * GameConfig::small_count);
    // The oldest purchase of all comes again.
    Storage::setString(LocalPurchaseService::kPendingKey,
                       R"([{"transaction_id":"TX-0","product_id":"bigPack"}])");
    service->redeliver();
    // Still 3 * 20 = 60. Forgetting "TX-0" would have added the big pack's 120.
    EXPECT_EQ(Save::getPlayerCoin(), 3 * GameConfig::small_count);
    EXPECT_TRUE(Purchaser::isGranted("TX-0"));
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
}

// A store whose commits fail (a disk that refuses them, a folder that is gone), after the first
// `allowed` ones.
class RefusingStore : public TransactionalStore {
  public:
    // While this is false every commit goes through and `allowed` is neither read nor changed.
    bool refuse = false;
    int allowed = 0;
    bool persist() override {
        if (!refuse) return TransactionalStore::persist();
        // A refused commit returns before the base class is reached, so the writes stay pending in
        // memory and a later persist() can still save them.
        if (allowed <= 0) return false;
        --allowed;
        return TransactionalStore::persist();
    }
};

TEST_F(Purchases, APurchaseIsReportedDoneOnlyOnceItsGrantIsOnTheDisk) {
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore* store = owned.get();
    // Replaced before the service and the purchaser are used, so that all their reads and writes
    // go to this store.
    Storage::setStore(std::move(owned));
    LocalPurchaseService* service = install();
    Purchaser* p = purchaser();
    Save::setPlayerCoin(5);
    p->BuyProductID(Purchaser::kProductIDNormalPack);
    // Switched on only once the panel is open. Commits made while starting would otherwise use up
    // the single one allowed.
    store->refuse = true;
    store->allowed = 1;  // the service records the purchase; then the disk refuses the grant
    tap("PurchaseBuyButton");
    EXPECT_EQ(lastToast(), StringUtils::purchase_not_saved());
    EXPECT_FALSE(logHas("ProcessPurchase: PASS"));
    ASSERT_EQ(LocalPurchaseService::pending().size(), 1u);  // not confirmed to the service
    EXPECT_EQ(Save::getPlayerCoin(), 65);                   // kept in memory meanwhile

    // Delivered again while the disk still refuses: still not confirmed, not granted twice.
    service->redeliver();
    EXPECT_EQ(Save::getPlayerCoin(), 65);
    EXPECT_EQ(LocalPurchaseService::pending().size(), 1u);

    store->refuse = false;
    // Forgets the earlier batches, so that the first entry below is the first commit after the
    // disk accepts writes again.
    store->commits.clear();
    service->redeliver();
    // The third delivery of the same purchase still leaves 5 + 60 = 65. It finds the grant in
    // memory, saves it and can now confirm it.
    EXPECT_EQ(Save::getPlayerCoin(), 65);
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
    EXPECT_FALSE(store->hasPending());
    // Ledger, coins and the sale's record reached the disk in one commit.
    ASSERT_FALSE(store->commits.empty());
    const auto& first = store->commits[0];
    // If these were split over two commits, a crash between them could leave coins without the
    // granted id, and the purchase would be granted again, or the id without the coins.
    EXPECT_TRUE(first.count(Purchaser::kGrantedKey) && first.count(Save::key_player_coin) &&
                first.count(Save::key_log_buy_coin_data));
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
}

// A purchase the service could not record would be lost with the game: it fails and grants nothing.
TEST_F(Purchases, APurchaseTheServiceCannotRecordFailsAndGrantsNothing) {
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore* store = owned.get();
    Storage::setStore(std::move(owned));
    LocalPurchaseService* service = install();
    Purchaser* p = purchaser();
    p->BuyProductID(Purchaser::kProductIDNormalPack);
    // `allowed` stays 0, so even the service's own record is refused, the step the test before
    // this one let through. The purchase fails before the purchaser is asked to grant anything.
    store->refuse = true;  // the disk fills while the panel is open
    tap("PurchaseBuyButton");
    EXPECT_FALSE(service->isAsking());
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_EQ(lastToast(), StringUtils::error());
    // The refused record must not linger in memory either, or a later delivery would grant a
    // purchase reported as failed.
    EXPECT_TRUE(LocalPurchaseService::pending().empty());
    EXPECT_TRUE(logHas("local store: cannot buy mediumPack: " + LocalPurchaseService::kNotRecorded));
}

// A store that says it cannot save (its file unwritable, or never read at start).
class UnwritableStore : public TransactionalStore {
  public:
    // Only the answer changes; persist() still works. The tests with this store thus show that the
    // purchaser asks before selling and does not wait for a commit to fail.
    bool canSave() override { return false; }
};

TEST_F(Purchases, NothingIsSoldWhileTheStoreCannotSave) {
    Storage::setStore(std::make_unique<UnwritableStore>());
    LocalPurchaseService* service = install();
    Purchaser* p = purchaser();
    // Being unable to save does not stop initialisation. The refusal comes at each purchase,
    // before the panel opens.
    ASSERT_TRUE(p->IsInitialized());
    const std::pair<std::string, std::string> languages[] = {
        {"en", "Purchases are off while the game cannot save: the coins could not be kept. Please try "
               "again when saving works."},
        {"vi", "Tạm ngừng mua khi trò chơi không lưu được: xu sẽ không được giữ lại. Vui lòng thử lại "
               "khi lưu được."},
    };
    for (const auto& [language, text] : languages) {
        // Must succeed, or the toast would be compared with a text of another language.
        ASSERT_TRUE(Texts::setLanguage(language));
        p->BuyProductID(Purchaser::kProductIDBigPack);
        EXPECT_FALSE(service->isAsking()) << language;
        EXPECT_EQ(button("PurchaseConfirmation"), nullptr) << language;
        EXPECT_EQ(lastToast(), text) << language;
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    Texts::setLanguage("en");
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_TRUE(logHas("The store cannot save now; not selling bigPack"));
}

// Writes its confirmations into the same event list as the recording store, so the order between
// flushes and confirmations can be read from one sequence.
class ConfirmRecordingService : public LocalPurchaseService {
  public:
    explicit ConfirmRecordingService(Events& events) : events_(events) {}
    void confirm(const std::string& transactionId) override {
        // Noted before the base class runs, so anything the confirmation itself writes comes after
        // this entry and cannot pass for the flush that must precede it.
        events_.list.push_back("confirm");
        LocalPurchaseService::confirm(transactionId);
    }

  private:
    Events& events_;
};

TEST_F(Purchases, AGrantIsFlushedToTheDiskBeforeItIsConfirmed) {
    Events events;
    Storage::setStore(std::make_unique<FlushRecordingStore>(events));
    auto service = std::make_unique<ConfirmRecordingService>(events);
    ConfirmRecordingService* raw = service.get();
    Services::setPurchases(std::move(service));
    Purchaser* p = purchaser();
    p->BuyProductID(Purchaser::kProductIDNormalPack);
    // Drops what starting and opening the panel recorded; the list then holds only what the click
    // on Buy causes.
    events.list.clear();
    tap("PurchaseBuyButton");
    ASSERT_EQ(Save::getPlayerCoin(), GameConfig::medium_count);
    // One flush for the purchase, right before its confirmation.
    const auto confirm = std::find(events.list.begin(), events.list.end(), "confirm");
    ASSERT_NE(confirm, events.list.end());
    // Makes sure an entry exists before the confirmation, as the next line reads it.
    ASSERT_NE(confirm, events.list.begin());
    EXPECT_EQ(*(confirm - 1), "flush");
    EXPECT_EQ(std::count(events.list.begin(), events.list.end(), "flush"), 1);
    // Delivered again (its confirmation lost): flushed before it is confirmed again.
    events.list.clear();
    // Builds the repeated delivery by hand with the id from the sale's record. The first one was
    // confirmed, so the pending list no longer holds it and redeliver() would not send it.
    PurchaseResult again;
    again.productId = Purchaser::kProductIDNormalPack;
    again.transactionId = GameStatic::getLogBuyCoinData()[0]["transaction_id"];
    again.success = true;
    // Goes through the handler the purchaser attached, the same way a delivery from the service
    // arrives.
    raw->onPurchase(again);
    ASSERT_GE(events.list.size(), 2u);
    // Only the last two entries are compared, since other events may come before them. The size
    // check above keeps end() - 2 inside the list.
    EXPECT_EQ(std::vector<std::string>(events.list.end() - 2, events.list.end()),
              (std::vector<std::string>{"flush", "confirm"}));
    EXPECT_EQ(Save::getPlayerCoin(), GameConfig::medium_count);
    // Play saves keep their cadence: no flush.
    events.list.clear();
    Save::setPlayerCoin(3);
    Save::saveScore(100, 2, 1);
    EXPECT_EQ(std::count(events.list.begin(), events.list.end(), "flush"), 0);
    // Shows that the saves did reach the recording store, so the count of 0 flushes is not due to
    // nothing having been written.
    EXPECT_FALSE(events.list.empty());
}

TEST_F(Purchases, UnreadablePendingListDeliversNothing) {
    // Stored before the purchaser starts, because the list is read during its first frame. Broken
    // JSON is logged and treated as nothing to deliver, and the start goes on.
    Storage::setString(LocalPurchaseService::kPendingKey, "{not json");
    install();
    purchaser();
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    EXPECT_TRUE(logHas("local store: the pending purchases are unreadable"));
}

}  // namespace
