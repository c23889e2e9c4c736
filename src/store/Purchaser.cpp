/*
 * Runs a coin-pack sale from registration to grant. start() registers the products and gives the
 * service a handler; BuyProductID only starts a sale, and the outcome arrives later through that
 * handler, in ProcessPurchase or OnPurchaseFailed. ProcessPurchase first sorts out unknown
 * products, unusable transaction ids and repeats, and grants only what remains. The order of a
 * grant is fixed: ledger, coins and sale record in one batch, then a durable commit, then the
 * confirmation. The flags initialized_ and initializing_ keep registration from being started
 * twice.
 */
#include "store/Purchaser.h"

#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/SafeText.h"
#include "platform/Storage.h"
#include "screens/Loading.h"
#include "session/ToastManager.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "store/GrantLedger.h"
#include "common/Texts.h"

using platform::Log;
using platform::PurchaseResult;
using platform::Services;
using platform::Storage;

namespace {

// A new ledger object is built at each call, so nothing is remembered in this class; the key is
// what links one call to the next.
GrantLedger ledger() {
    return GrantLedger(Purchaser::kGrantedKey);
}

// Replaces the first "{0}" only (3 is its length): "Product: '{0}'" with "bigPack" gives "Product:
// 'bigPack'". A pattern without the mark comes back unchanged.
std::string withId(const std::string& pattern, const std::string& id) {
    std::string text = pattern;
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, id);
    return text;
}

}  // namespace

void Purchaser::awake() {
    ins = this;
}

void Purchaser::start() {
    ins = this;
    if (!initialized_) InitializePurchasing();
}

void Purchaser::onDestroy() {
    // A purchaser created later may already have taken over ins, and its pointer must stay.
    if (ins == this) ins = nullptr;
    // The handler captures this object, so it must not stay with the service once the object is
    // gone.
    Services::purchases().onPurchase = nullptr;
}

// The 0 for an unknown id doubles as the validity test in BuyProductID and ProcessPurchase. A pack
// configured with 0 coins would therefore be refused as unknown too.
int Purchaser::coinsOf(const std::string& productId) {
    if (productId == kProductIDSmallPack) return GameConfig::small_count;
    if (productId == kProductIDNormalPack) return GameConfig::medium_count;
    if (productId == kProductIDBigPack) return GameConfig::big_count;
    return 0;
}

std::string Purchaser::priceOf(const std::string& productId) {
    if (productId == kProductIDSmallPack) return kPriceSmallPack;
    if (productId == kProductIDNormalPack) return kPriceNormalPack;
    if (productId == kProductIDBigPack) return kPriceBigPack;
    return {};
}

// "mediumPack" becomes "com.twinlink.game.normalpack" here but "com.twinlink.game.medium" in
// googlePlayId, so the suffixes cannot be swapped. An unknown id is returned as it is, which keeps
// it readable in the log.
std::string Purchaser::appleId(const std::string& productId) {
    if (productId == kProductIDSmallPack) return kApplicationId + kProductNameAppleSmallPack;
    if (productId == kProductIDNormalPack) return kApplicationId + kProductNameAppleNormalPack;
    if (productId == kProductIDBigPack) return kApplicationId + kProductNameAppleBigPack;
    return productId;
}

std::string Purchaser::googlePlayId(const std::string& productId) {
    if (productId == kProductIDSmallPack) return kApplicationId + kProductNameGooglePlaySmallPack;
    if (productId == kProductIDNormalPack) return kApplicationId + kProductNameGooglePlayNormalPack;
    if (productId == kProductIDBigPack) return kApplicationId + kProductNameGooglePlayBigPack;
    return productId;
}

// The service is given the in-game ids, not the store-specific forms, so the product id of a
// delivered purchase can be looked up directly in coinsOf.
std::vector<platform::PurchaseProduct> Purchaser::products() {
    std::vector<platform::PurchaseProduct> list;
    for (const std::string& id : {kProductIDSmallPack, kProductIDNormalPack, kProductIDBigPack})
        list.push_back({id, Texts::format("purchase.product", {coinsOf(id)}), priceOf(id)});
    return list;
}

// Also true for a grant that has not reached the disk yet, so a true result alone is no reason to
// confirm the purchase.
bool Purchaser::isGranted(const std::string& transactionId) {
    return ledger().has(transactionId);
}

void Purchaser::InitializePurchasing() {
    // Drops a call while registration is running or done. OnInitializeFailed clears both flags, so
    // a later call can try again.
    if (IsInitialized() || initializing_) return;
    Log::debug("init Inapp purchaser");
    // Set before initialize() is called: should the callback run within that call, it clears the
    // flag, and setting it afterwards would leave it stuck at true.
    initializing_ = true;
    platform::PurchaseService& service = Services::purchases();
    // Deliveries (also of purchases left over from an earlier run) come once the service is ready.
    service.onPurchase = [this](const PurchaseResult& r) {
        if (r.success)
            ProcessPurchase(r);
        else
            OnPurchaseFailed(r);
    };
    for (const auto& p : products())
        Log::debug("product " + p.id + ": AppleAppStore " + appleId(p.id) + ", GooglePlay " +
                   googlePlayId(p.id));
    service.initialize(products(), [this](bool ok) {
        if (ok)
            OnInitialized(true);
        else
            OnInitializeFailed("the store service is not available");
    });
}

// Both must hold: the flag says that this object's registration succeeded, and the service is
// asked afresh each time whether it is ready.
bool Purchaser::IsInitialized() const {
    return initialized_ && Services::purchases().isInitialized();
}

void Purchaser::OnInitialized(bool) {
    initializing_ = false;
    initialized_ = true;
    Log::debug("OnInitialized: PASS");
    for (const auto& p : products()) Log::debug(p.title + ", " + p.id + ", " + p.price + ", ");
}

void Purchaser::OnInitializeFailed(const std::string& reason) {
    initializing_ = false;
    initialized_ = false;
    Log::debug("OnInitializeFailed InitializationFailureReason:" + reason);
}

// Returns before the sale is decided; coins are added only in ProcessPurchase. The saving check
// comes first, so no payment is started that could not be recorded.
void Purchaser::BuyProductID(const std::string& productId) {
    if (!Save::canSave()) {
        // The coins could not be kept: nothing is sold until the store can write again.
        ToastManager::showToast(StringUtils::purchase_cannot_save(), false, ToastManager::kDefaultTime);
        Log::error("BuyProductID: FAIL. The store cannot save now; not selling " + productId);
        return;
    }
    if (!IsInitialized()) {
        errorMessage();
        Log::debug("BuyProductID FAIL. Not initialized.");
        return;
    }
    // Only ids with a coin amount reach the service; any other falls through to the error below.
    if (coinsOf(productId) > 0) {
        Log::debug(withId("Purchasing product asychronously: '{0}'", productId));
        Services::purchases().buy(productId);
        return;
    }
    errorMessage();
    Log::debug(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
}

void Purchaser::ProcessPurchase(const PurchaseResult& args) {
    Save::setPurchaserProgress(1);
    const int coins = coinsOf(args.productId);
    // There is nothing to grant for this product, now or at a later delivery, so it is confirmed
    // to stop it from coming back, provided the id can be used for that.
    if (coins <= 0) {
        errorMessage();
        Log::debug(withId("ProcessPurchase: FAIL. Unrecognized product: '{0}'", args.productId));
        if (GrantLedger::usableId(args.transactionId)) Services::purchases().confirm(args.transactionId);
        return;
    }
    if (!GrantLedger::usableId(args.transactionId)) {
        // Without an id the grant could not be told from a second delivery of the same purchase.
        errorMessage();
        Log::error(withId("ProcessPurchase: FAIL. A purchase of '{0}' has no usable transaction id (\"",
                          args.productId) +
                   platform::SafeText::shortened(args.transactionId, 64) + "\"); set aside, not granted");
        return;
    }
    // Has to come before the batch below: a repeated delivery that got past this point would add
    // the coins a second time.
    if (isGranted(args.transactionId)) {
        Log::debug("ProcessPurchase: " + args.transactionId + " was granted before; confirming it only");
        // The grant may still be waiting for its commit (a disk that refused it) or in the system's
        // cache: confirm only what is on the disk, or the purchase could be lost with the game.
        if (Save::persistDurably()) Services::purchases().confirm(args.transactionId);
        return;
    }
    if (args.productId == kProductIDSmallPack)
        Log::debug(withId("ProcessPurchase: PASS. Product: '{0}'", args.productId));
    Save::Batch batch;  // ledger, coins and the sale's record in one commit
    ledger().add(args.transactionId);
    Save::addPlayerCoin(coins);
    // Read back after the addition, so the sale's record and the counter on screen show the same
    // balance.
    const int stored = Save::getPlayerCoin();
    GameStatic::logBuyCoin(args.productId, coins, stored, args.transactionId, false);
    // On the disk before the service hears of it: once confirmed, it is never delivered again.
    const bool committed = batch.commitDurably();
    // Runs whether or not the commit succeeded, because the coins are already in the balance held
    // in memory.
    if (GameStatic::playerInfo) GameStatic::playerInfo->updatePlayerCoin(stored);
    if (!committed) {
        // Kept in memory and retried with the next commit; the service delivers the purchase again
        // until it is confirmed, and the ledger then grants it once.
        ToastManager::showToast(StringUtils::purchase_not_saved(), false, ToastManager::kDefaultTime);
        Log::error("ProcessPurchase: " + args.transactionId +
                   " granted in memory but not saved yet; not confirmed to the store service");
        // The next delivery of this id finds it in the ledger, takes the isGranted branch, and
        // there is saved and confirmed without more coins.
        return;
    }
    ToastManager::showToast(StringUtils::success(), false, ToastManager::kDefaultTime);
    if (args.productId != kProductIDSmallPack)
        Log::debug(withId("ProcessPurchase: PASS. Product: '{0}'", args.productId));
    // Complete: nothing is left pending with the service.
    Services::purchases().confirm(args.transactionId);
}

// Has nothing to undo, since ledger and coins are touched only for a successful purchase.
void Purchaser::OnPurchaseFailed(const PurchaseResult& args) {
    Loading::hideLoading();
    errorMessage();
    Log::debug("OnPurchaseFailed: FAIL. Product: '" + googlePlayId(args.productId) +
               "', PurchaseFailureReason: " + args.error);
}

void Purchaser::errorMessage() {
    ToastManager::showToast(StringUtils::error(), false, ToastManager::kDefaultTime);
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        Log::debug("RestorePurchases FAIL. Not initialized.");
        return;
    }
    // Only these two platform names count as able to restore; any other ends in the log line at
    // the bottom.
    const std::string platformName = platform::Device::platformName();
    if (platformName == "IPhonePlayer" || platformName == "OSXPlayer") {
        Log::debug("RestorePurchases started ...");
        // The local service keeps unconfirmed purchases itself; they come again through ProcessPurchase.
        Log::debug(
            "RestorePurchases continuing: true. If no further messages, no purchases available to restore.");
        return;
    }
    Log::debug("RestorePurchases FAIL. Not supported on this platform. Current = " + platformName);
}
