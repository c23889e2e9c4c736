#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// App-store purchases of consumable products.
struct PurchaseProduct {
    std::string id;
    std::string title;
    std::string price;  // display text
};
struct PurchaseResult {
    std::string productId;
    std::string transactionId;
    bool success = false;
    std::string error;
};
class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    virtual void initialize(const std::vector<PurchaseProduct>& products, std::function<void(bool)> ready) = 0;
    virtual bool isInitialized() const = 0;
    virtual void buy(const std::string& productId) = 0;
    // Delivered on the main thread for each completed (or failed) purchase, including purchases
    // interrupted earlier; the game calls confirm() after granting it.
    std::function<void(const PurchaseResult&)> onPurchase;
    virtual void confirm(const std::string& transactionId) = 0;
};

// An advertising network: interstitials (and a banner or a splash).
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize(const std::map<std::string, std::string>& settings) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    // Delivered on the main thread when a load ends: true when an interstitial is ready, false on
    // no fill or a network error.
    std::function<void(bool loaded)> onLoadResult;
    // closed(true) after it was shown and closed, closed(false) when nothing could be shown.
    virtual void showInterstitial(std::function<void(bool shown)> closed) = 0;
    virtual void showBanner(bool visible) = 0;
    // True when the network only has the game's own cards to show (no advertising network is
    // configured): those are never put in front of a player who has just opened the game.
    virtual bool onlyHouseCards() const { return false; }
    // Shows the network's splash advertisement, when it has one (the secondary network).
    virtual void showSplash() {}
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

// Current services; safe defaults (nothing for sale, no ad fill, analytics appended as JSON lines
// to analytics.jsonl in the data folder) until the store layer installs its local services.
class Services {
public:
    static PurchaseService& purchases();
    static AdNetwork& primaryAds();
    static AdNetwork& secondaryAds();
    static Analytics& analytics();
    static void setPurchases(std::unique_ptr<PurchaseService> s);
    static void setPrimaryAds(std::unique_ptr<AdNetwork> s);
    static void setSecondaryAds(std::unique_ptr<AdNetwork> s);
    static void setAnalytics(std::unique_ptr<Analytics> s);
};

}  // namespace platform
