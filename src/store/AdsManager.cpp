/*
 * Keeps an interstitial requested from the primary network and plays one at start-up. start()
 * settles whether the start-up one may run, then sends the first request; the network answers
 * through onLoadResult, which leads to one of two handlers. A failure leads to a new request after
 * a wait, a closed advertisement to one at once. isFirstAds is a one-time switch that either
 * result turns off.
 */
#include "store/AdsManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "store/ShopLayout.h"

using namespace platform;

namespace {
constexpr int kCoverOrder = 1100;
}

void AdsManager::awake() {
    ins = this;
    isShowStartAds = GameConfig::isShowStartAds;
}

void AdsManager::start() {
    ins = this;
    if (!Save::canShowAds()) isFirstAds = false;  // no start-up advertisement during a remove-ads window
    // Nor on the very first start: the tutorial comes first, without an advertisement over it.
    if (Save::getTutorialStatus() == 0) isFirstAds = false;
    // Nor without an advertising network: the game's own card would only stand between a player
    // and the menu (between levels it still shows).
    if (Services::primaryAds().onlyHouseCards()) isFirstAds = false;
    // The cover goes up before the request, so whichever result arrives finds it there to take
    // down.
    if (isShowStartAds && isFirstAds) {
        if (!loadingPanel) buildLoadingPanel();
        loadingPanel->setActive(true);
    }
    RequestInterstitial();
}

void AdsManager::onDestroy() {
    if (ins == this) ins = nullptr;
    // The stored callback captures this object; left in place, a later load result would call into
    // a destroyed component.
    Services::primaryAds().onLoadResult = nullptr;
}

void AdsManager::buildLoadingPanel() {
    loadingPanel = GameObject::create("AdsLoadingCover", gameObject());
    loadingPanel->addComponent<Canvas>()->sortingOrder = kCoverOrder;
    ShopLayout::blocker(loadingPanel, Color{18, 20, 36, 255});
    ShopLayout::picture(loadingPanel, "CoverLogo", "logo_mark", {0, 60}, {200, 200});
    ShopLayout::label(loadingPanel, "CoverText", StringUtils::loading(), 32, Color::white(), {0, -80},
                      {500, 44}, UIText::Align::Center, true);
    loadingPanel->setActive(false);
}

void AdsManager::RequestInterstitial() {
    AdNetwork& network = Services::primaryAds();
    network.onLoadResult = [this](bool loaded) {
        if (loaded)
            HandleOnAdLoaded();
        else
            HandleOnAdFailedToLoad();
    };
    hasInterstitial = true;
    network.loadInterstitial();
}

void AdsManager::HandleOnAdLoaded() {
    failing_ = false;
    Log::debug("ads: interstitial loaded");
    if (isShowStartAds && isFirstAds) {
        // Cleared before showing: closing the advertisement requests another load, whose result
        // comes back here and must not show a second one.
        isFirstAds = false;
        if (loadingPanel) loadingPanel->setActive(false);
        // Asked again, since a remove-ads window may have begun while the load was running.
        if (Save::canShowAds()) Services::primaryAds().showInterstitial([this](bool) { HandleOnAdClosed(); });
    }
}

void AdsManager::HandleOnAdFailedToLoad() {
    if (!failing_) Log::debug("ads: interstitial failed to load; retrying every 10 s");
    failing_ = true;
    if (isShowStartAds && isFirstAds) {
        isFirstAds = false;
        if (loadingPanel) loadingPanel->setActive(false);
    }
    // One wait at a time: a further failure during the wait starts no second coroutine.
    if (!retryPending_) {
        retryPending_ = true;
        startCoroutine(retryLater(this));
    }
}

Routine AdsManager::retryLater(AdsManager* self) {
    co_await waitSeconds(kRetrySeconds);
    // Cleared before the request, so that its failure can start the next wait.
    self->retryPending_ = false;
    self->RequestInterstitial();
}

void AdsManager::HandleOnAdClosed() {
    RequestInterstitial();
}

void AdsManager::ShowFullAds() {
    if (!Save::canShowAds()) {
        Log::debug("ads: a remove-ads window is running; no advertisement");
        return;
    }
    AdNetwork& network = Services::primaryAds();
    // The flag tells only that a load was requested; the network tells whether one is there to
    // show.
    if (hasInterstitial && network.isInterstitialReady()) {
        network.showInterstitial([this](bool) { HandleOnAdClosed(); });
        return;
    }
    RequestInterstitial();
}

void AdsManager::RequestBanner() {
    Log::debug("RequestBanner");
    Services::primaryAds().showBanner(false);
}
