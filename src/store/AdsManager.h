#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
}

// Drives the primary advertising network: one advertisement at start-up behind a loading cover
// (only where an advertising network is configured, never the game's own card, and not on the
// very first start), one interstitial kept loaded at all times, shown when the session asks (a
// level's result or failure panel is hidden). Nothing is shown while a remove-ads window runs.
class AdsManager : public platform::Component {
  public:
    static inline AdsManager* ins = nullptr;  // the ad manager created last
    static constexpr float kRetrySeconds = 10.0f;

    platform::GameObject* loadingPanel = nullptr;  // the cover while the start-up advertisement loads
    bool isFirstAds = true;
    bool isShowStartAds = true;
    bool hasInterstitial = false;  // a load was requested (an interstitial object exists)

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowFullAds();
    void RequestInterstitial();
    void RequestBanner();
    void showBannerView() {}
    void hideBannerView() {}

    // Network events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdClosed();

    bool retryPending() const { return retryPending_; }

    // Builds the loading cover (a kept canvas child of this object, hidden).
    void buildLoadingPanel();

  private:
    static platform::Routine retryLater(AdsManager* self);
    bool retryPending_ = false;
    bool failing_ = false;  // the last load failed (the log names a failure streak once)
};
