#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Services.h"

// Sells the three consumable coin packs through the platform's store purchase service: registers
// them when created, starts a purchase when the coin store asks, and grants the coins when the
// service reports a completed purchase.
//
// A grant happens exactly once per transaction: the transaction id is written to a ledger that keeps
// every id, in the same store commit as the coins and the sale's record, so a purchase delivered
// again (after a crash before the service heard the confirmation) is only confirmed, not granted
// twice. A purchase is confirmed to the service, and reported done, only once that commit reached
// the disk; otherwise the service delivers it again. A purchase without a usable transaction id is
// logged and never granted.
class Purchaser : public platform::Component {
  public:
    static inline Purchaser* ins = nullptr;  // the purchaser created last

    // Product ids used inside the game.
    static inline const std::string kProductIDSmallPack = "smallPack";
    static inline const std::string kProductIDNormalPack = "mediumPack";
    static inline const std::string kProductIDBigPack = "bigPack";
    // Their display prices.
    static inline const std::string kPriceSmallPack = "$0.99";
    static inline const std::string kPriceNormalPack = "$1.99";
    static inline const std::string kPriceBigPack = "$5.49";
    // Store-specific ids: the application id followed by these suffixes.
    static inline const std::string kApplicationId = "com.twinlink.game";
    static inline const std::string kProductNameAppleSmallPack = ".smallpack";
    static inline const std::string kProductNameAppleNormalPack = ".normalpack";
    static inline const std::string kProductNameAppleBigPack = ".bigpack";
    static inline const std::string kProductNameGooglePlaySmallPack = ".small";
    static inline const std::string kProductNameGooglePlayNormalPack = ".medium";
    static inline const std::string kProductNameGooglePlayBigPack = ".big";

    // Transaction ids already granted (a JSON array, oldest first; every id is kept).
    static inline const std::string kGrantedKey = "purchaser_granted";

    void awake() override;
    void start() override;
    void onDestroy() override;

    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    static void errorMessage();

    // Service callbacks.
    void OnInitialized(bool ok);
    void OnInitializeFailed(const std::string& reason);
    // Grants a completed purchase (once per transaction) and reports it complete to the service.
    void ProcessPurchase(const platform::PurchaseResult& args);
    void OnPurchaseFailed(const platform::PurchaseResult& args);

    // Coins of a product id; 0 for an unknown id.
    static int coinsOf(const std::string& productId);
    // The display price of a product id ("$0.99", ...); empty for an unknown id.
    static std::string priceOf(const std::string& productId);
    static std::string appleId(const std::string& productId);
    static std::string googlePlayId(const std::string& productId);
    // The three products in the order small, medium, big.
    static std::vector<platform::PurchaseProduct> products();
    static bool isGranted(const std::string& transactionId);

  private:
    bool initialized_ = false;
    bool initializing_ = false;
};
