#include "store/Purchaser.h"

#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "screens/Loading.h"
#include "screens/ToastManager.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "session/StringUtils.h"
#include "session/Texts.h"
#include "store/StoreController2.h"

using platform::Log;
using platform::PurchaseResult;
using platform::Services;
using platform::Storage;

namespace {

nlohmann::json ledger() {
    nlohmann::json j =
        nlohmann::json::parse(Storage::getString(Purchaser::kGrantedKey, "[]"), nullptr, false);
    if (j.is_discarded() || !j.is_array()) return nlohmann::json::array();
    return j;
}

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
    if (ins == this) ins = nullptr;
    Services::purchases().onPurchase = nullptr;
}

int Purchaser::coinsOf(const std::string& productId) {
    if (productId == kProductIDSmallPack) return GameConfig::small_count;
    if (productId == kProductIDNormalPack) return GameConfig::medium_count;
    if (productId == kProductIDBigPack) return GameConfig::big_count;
    return 0;
}

std::string Purchaser::priceOf(const std::string& productId) {
    if (productId == kProductIDSmallPack) return StoreController2::cost1;
    if (productId == kProductIDNormalPack) return StoreController2::cost2;
    if (productId == kProductIDBigPack) return StoreController2::cost3;
    return {};
}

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

std::vector<platform::PurchaseProduct> Purchaser::products() {
    std::vector<platform::PurchaseProduct> list;
    for (const std::string& id : {kProductIDSmallPack, kProductIDNormalPack, kProductIDBigPack})
        list.push_back({id, Texts::format("purchase.product", {coinsOf(id)}), priceOf(id)});
    return list;
}

bool Purchaser::isGranted(const std::string& transactionId) {
    if (transactionId.empty()) return false;
    for (const auto& e : ledger())
        if (e.is_string() && e.get<std::string>() == transactionId) return true;
    return false;
}

void Purchaser::InitializePurchasing() {
    if (IsInitialized() || initializing_) return;
    Log::debug("init Inapp purchaser");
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

void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        errorMessage();
        Log::debug("BuyProductID FAIL. Not initialized.");
        return;
    }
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
    if (coins <= 0) {
        errorMessage();
        Log::debug(withId("ProcessPurchase: FAIL. Unrecognized product: '{0}'", args.productId));
    } else if (isGranted(args.transactionId)) {
        Log::debug("ProcessPurchase: " + args.transactionId + " was granted before; confirming it only");
    } else {
        // Ledger and coins reach the disk in one commit (addPlayerCoin persists).
        if (!args.transactionId.empty()) {
            nlohmann::json list = ledger();
            list.push_back(args.transactionId);
            while (list.size() > kLedgerSize) list.erase(list.begin());
            Storage::setString(kGrantedKey, list.dump());
        }
        if (args.productId == kProductIDSmallPack)
            Log::debug(withId("ProcessPurchase: PASS. Product: '{0}'", args.productId));
        Save::addPlayerCoin(coins);
        const int stored = Save::getPlayerCoin();
        if (GameStatic::playerInfo) GameStatic::playerInfo->updatePlayerCoin(stored);
        ToastManager::showToast(StringUtils::success(), false, ToastManager::kDefaultTime);
        GameStatic::logBuyCoin(args.productId, coins, stored, args.transactionId, false);
        if (args.productId != kProductIDSmallPack)
            Log::debug(withId("ProcessPurchase: PASS. Product: '{0}'", args.productId));
    }
    // Complete in every case: nothing is left pending with the service.
    if (!args.transactionId.empty()) Services::purchases().confirm(args.transactionId);
}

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
