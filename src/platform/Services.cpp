/*
 * Keeps one owned slot each for purchases, primary ads, secondary ads and analytics, shared by the
 * whole process. A getter fills an empty slot with a fallback and returns a reference to what the
 * slot holds; a setter replaces the content, which destroys the previous service and ends the
 * references handed out for it. The purchase and ad fallbacks report failure through the caller's
 * callbacks before the call returns, so handlers must be in place first.
 */
#include "platform/Services.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace platform {
namespace {

// No store service: every purchase fails with a reason.
class NoPurchases : public PurchaseService {
  public:
    void initialize(const std::vector<PurchaseProduct>&, std::function<void(bool)> ready) override {
        if (ready) ready(false);
    }
    bool isInitialized() const override { return false; }
    void buy(const std::string& productId) override {
        Log::warning("purchases: no store service; cannot buy " + productId);
        PurchaseResult result;
        result.productId = productId;
        result.success = false;
        result.error = "No store service: nothing is for sale";
        if (onPurchase) onPurchase(result);
    }
    void confirm(const std::string&) override {}
};

// An ad network that never has an advertisement to show.
class NoFillAds : public AdNetwork {
  public:
    void initialize(const std::map<std::string, std::string>&) override {}
    void loadInterstitial() override {
        // Runs inside the load call: a handler that loads again straight away would recurse
        // without end.
        if (onLoadResult) onLoadResult(false);
    }
    bool isInterstitialReady() const override { return false; }
    void showInterstitial(std::function<void(bool)> closed) override {
        if (closed) closed(false);
    }
    void showBanner(bool) override {}
};

// One JSON object per line in <data folder>/analytics.jsonl. A game whose store is kept in memory
// (a test, the level checker) writes nothing there: the folder may be the player's.
class JsonLinesAnalytics : public Analytics {
  public:
    void logEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        if (Storage::keptInMemory()) return;
        nlohmann::json line = {{"event", name}, {"time", Clock::unixNow()}, {"values", values}};
        // Indent -1 keeps the object on one line, and line breaks inside values are escaped.
        // Invalid UTF-8 is replaced, where the default handler would throw.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        const std::string path = Device::dataDir() + "/analytics.jsonl";
        std::FILE* file = std::fopen(path.c_str(), "ab");
        bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // Buffered bytes may reach the disk only at the close, so a full disk can show up here
        // after a successful fwrite.
        if (file && std::fclose(file) != 0) ok = false;
        if (!ok) Log::error("analytics: cannot append the event '" + name + "' to " + path);
    }
};

struct Current {
    std::unique_ptr<PurchaseService> purchases;
    std::unique_ptr<AdNetwork> primaryAds;
    std::unique_ptr<AdNetwork> secondaryAds;
    std::unique_ptr<Analytics> analytics;
};

// Built at the first call, so code running during static initialization can use it too.
Current& current() {
    static Current c;
    return c;
}

}  // namespace

PurchaseService& Services::purchases() {
    auto& p = current().purchases;
    // After a reset to null this makes a new object, whose onPurchase is empty until it is set
    // again.
    if (!p) p = std::make_unique<NoPurchases>();
    return *p;
}

AdNetwork& Services::primaryAds() {
    auto& a = current().primaryAds;
    if (!a) a = std::make_unique<NoFillAds>();
    return *a;
}

AdNetwork& Services::secondaryAds() {
    auto& a = current().secondaryAds;
    // A separate object from the primary one, so each network keeps its own onLoadResult.
    if (!a) a = std::make_unique<NoFillAds>();
    return *a;
}

Analytics& Services::analytics() {
    auto& a = current().analytics;
    if (!a) a = std::make_unique<JsonLinesAnalytics>();
    return *a;
}

// Passing null puts the default back.
void Services::setPurchases(std::unique_ptr<PurchaseService> s) {
    current().purchases = std::move(s);
}
void Services::setPrimaryAds(std::unique_ptr<AdNetwork> s) {
    current().primaryAds = std::move(s);
}
void Services::setSecondaryAds(std::unique_ptr<AdNetwork> s) {
    current().secondaryAds = std::move(s);
}
void Services::setAnalytics(std::unique_ptr<Analytics> s) {
    current().analytics = std::move(s);
}

}  // namespace platform
