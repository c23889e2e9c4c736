/*
 * Checks how purchases, ads and analytics behave with their default services, and how an installed
 * ad network replaces a default one. The services are reached through static accessors and so are
 * shared by the tests, which is why handlers, the ad network and the fixed clock are put back
 * after use. Analytics also depends on the global store and data folder, so the tests that log
 * events set up both before the first event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/MemoryStore.h"
#include "platform/ScratchDir.h"
#include "platform/Services.h"
#include "platform/Storage.h"

using platform::MemoryStore;
using platform::Services;
using platform::Storage;

namespace {

TEST(Services, TheDefaultPurchaseServiceSellsNothingAndSaysWhy) {
    auto& purchases = Services::purchases();
    int readyCalls = 0;
    // Starts as true so that the false expected below can only come from the callback.
    bool readyValue = true;
    purchases.initialize({{"coin_pack_1", "100 coins", "$0.99"}}, [&](bool ok) {
        ++readyCalls;
        readyValue = ok;
    });
    // Checked straight after the call: the default service answers before initialize() returns.
    EXPECT_EQ(readyCalls, 1);
    EXPECT_FALSE(readyValue);
    EXPECT_FALSE(purchases.isInitialized());

    std::vector<platform::PurchaseResult> results;
    purchases.onPurchase = [&](const platform::PurchaseResult& r) { results.push_back(r); };
    purchases.buy("coin_pack_1");
    // Stops the test here if nothing arrived, since the next lines index the first result. A
    // refused purchase is still reported through the handler, with the product id and a reason.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].productId, "coin_pack_1");
    EXPECT_FALSE(results[0].success);
    EXPECT_FALSE(results[0].error.empty());
    // The handler refers to a local vector while the service outlives this test, so it must be
    // detached before the vector goes.
    purchases.onPurchase = nullptr;
}

TEST(Services, TheDefaultAdNetworksHaveNoFill) {
    for (platform::AdNetwork* ads : {&Services::primaryAds(), &Services::secondaryAds()}) {
        ads->initialize({{"unit", "x"}});
        ads->loadInterstitial();
        EXPECT_FALSE(ads->isInterstitialReady());
        std::vector<bool> closed;
        ads->showInterstitial([&](bool shown) { closed.push_back(shown); });
        // One comparison covers two rules: the callback runs exactly once, and it says that no ad
        // was shown. A caller waiting for the ad to close is therefore not left hanging.
        EXPECT_EQ(closed, std::vector<bool>{false});
    }
}

TEST(Services, AnInstalledServiceIsUsedUntilNullPutsTheDefaultBack) {
    // Claims to be ready, which the default network does not, so isInterstitialReady() tells which
    // of the two is in use.
    struct AlwaysReady : platform::AdNetwork {
        void initialize(const std::map<std::string, std::string>&) override {}
        void loadInterstitial() override {}
        bool isInterstitialReady() const override { return true; }
        void showInterstitial(std::function<void(bool)> closed) override { closed(true); }
        void showBanner(bool) override {}
    };
    Services::setPrimaryAds(std::make_unique<AlwaysReady>());
    EXPECT_TRUE(Services::primaryAds().isInterstitialReady());
    // Replacing the primary network leaves the secondary one alone.
    EXPECT_FALSE(Services::secondaryAds().isInterstitialReady());
    Services::setPrimaryAds(nullptr);
    EXPECT_FALSE(Services::primaryAds().isInterstitialReady());
}

TEST(Services, AnalyticsAppendsOneJsonLinePerEventToTheDataFolder) {
    ScratchDir dir;
    Storage::close();  // no store open (another test may have left one)
    platform::Device::setDataDir(dir.path());
    platform::Clock::setFixedNow(1700000000);
    Services::analytics().logEvent("gameOver", {{"score", "120"}, {"level", "3"}});
    // The quotes and the line break must be escaped in the file. A raw line break would split this
    // event over two lines, and parsing line by line would fail.
    Services::analytics().logEvent("gameOver", {{"score", "0"}, {"level", "\"quoted\"\nline"}});
    platform::Clock::setFixedNow(std::nullopt);

    std::istringstream lines(ScratchDir::read(dir.file("analytics.jsonl")));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "gameOver");
    EXPECT_EQ(events[0]["time"], 1700000000);
    EXPECT_EQ(events[0]["values"]["score"], "120");
    EXPECT_EQ(events[0]["values"]["level"], "3");
    EXPECT_EQ(events[1]["values"]["level"], "\"quoted\"\nline");
}

// A tool's or a test's game keeps its store in memory; its events must not reach the data folder,
// which may be the player's. A store on disk gets them.
TEST(Services, AnalyticsWritesToTheDataFolderOnlyBesideAStoreOnDisk) {
    // Deriving adds nothing but a different type, which a check for exactly MemoryStore would
    // miss.
    struct DerivedMemoryStore : MemoryStore {};  // as the level checker's store is
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> open;
        bool written;
    };
    const std::vector<Case> cases = {
        {"sqlite file", [](const std::string& dir) { Storage::openFile(dir + "/save.db"); }, true},
        {"memory", [](const std::string&) { Storage::useMemoryStore(); }, false},
        {"derived memory",
         [](const std::string&) { Storage::setStore(std::make_unique<DerivedMemoryStore>()); }, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so a file written by the sqlite case cannot be mistaken
        // for output of the memory cases.
        ScratchDir dir;
        platform::Device::setDataDir(dir.path());
        c.open(dir.path());
        Services::analytics().logEvent("levelWin", {{"level", "1"}});
        // Closed before the folder goes out of scope, and so that the next case starts without a
        // store.
        Storage::close();
        EXPECT_EQ(std::filesystem::exists(dir.file("analytics.jsonl")), c.written) << c.name;
    }
}

}  // namespace
