/*
 * When Save::canShowAds() is false nothing is shown, yet the network is still initialized and a
 * load requested.
 */
#include "store/SecondaryInterstitial.h"

#include "platform/Services.h"
#include "session/Save.h"

void SecondaryInterstitial::start() {
    platform::AdNetwork& network = platform::Services::secondaryAds();
    network.initialize({});
    if (Save::canShowAds()) network.showInterstitial(nullptr);
    network.loadInterstitial();
}
