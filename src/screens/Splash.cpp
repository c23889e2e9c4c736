/*
 * Initialises the secondary ad network, then requests its splash every late update.
 */
#include "screens/Splash.h"

#include "platform/Services.h"

void Splash::awake() {
    platform::Services::secondaryAds().initialize({});
}

void Splash::lateUpdate() {
    platform::Services::secondaryAds().showSplash();
}
