/*
 * The load is requested in start() and polled for in lateUpdate(), where setting shown before the
 * show call ends the polling after one splash.
 */
#include "store/SecondarySplash.h"

#include "platform/Services.h"
#include "session/Save.h"

void SecondarySplash::start() {
    platform::AdNetwork& network = platform::Services::secondaryAds();
    network.initialize({});
    network.loadInterstitial();
}

void SecondarySplash::lateUpdate() {
    if (shown || !Save::canShowAds()) return;
    platform::AdNetwork& network = platform::Services::secondaryAds();
    if (!network.isInterstitialReady()) return;
    shown = true;
    network.showInterstitial(nullptr);
}
