/*
 * Connects the shop to the rest of the game at start-up: it registers a purchase service and two
 * ad networks, points the session's hooks at the shop classes, and creates one object kept across
 * scene loads. The ad settings are gathered once and given to both networks. The hooks look up
 * their targets when they are called, so they can be installed before a shop exists.
 */
#include "store/StoreServices.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "session/GameStatic.h"
#include "store/AdsManager.h"
#include "store/LocalAdService.h"
#include "store/LocalPurchaseService.h"
#include "store/Purchaser.h"
#include "store/RedirectController.h"
#include "store/StoreController.h"
#include "store/StoreSettings.h"

using namespace platform;

std::map<std::string, std::string> adSettings() {
    std::map<std::string, std::string> s;
    // A latency that is missing or not a number leaves its key out of the map instead of passing
    // zero. A value of 1.5 is passed on as "1.500000".
    if (auto v = StoreSettings::number("ads_first_load_latency"))
        s["first_load_latency"] = std::to_string(*v);
    if (auto v = StoreSettings::number("ads_load_latency")) s["load_latency"] = std::to_string(*v);
    // An explicit setting wins over the headless default: with ads_no_fill set to false, a
    // headless run gets "false" and its first load latency is not forced to 0.
    const std::optional<bool> noFill = StoreSettings::flag("ads_no_fill");
    s["no_fill"] = noFill.value_or(Engine::isHeadless()) ? "true" : "false";
    // A headless run without ad settings fails its loads at once: the start-up cover is gone
    // after one frame.
    if (!noFill && Engine::isHeadless() && !s.count("first_load_latency")) s["first_load_latency"] = "0";
    return s;
}

void installStoreServices() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    Services::setPurchases(std::make_unique<LocalPurchaseService>());
    const auto settings = adSettings();
    auto primary = std::make_unique<LocalAdService>("primary");
    // Initialised before registration, because the move leaves this pointer null.
    primary->initialize(settings);
    Services::setPrimaryAds(std::move(primary));
    auto secondary = std::make_unique<LocalAdService>("secondary");
    secondary->initialize(settings);
    Services::setSecondaryAds(std::move(secondary));

    GameStatic::openStorePanel = [] {
        if (StoreController::open()) return;
        if (GameStatic::store) GameStatic::store->setActive(true);
    };
    GameStatic::openCoinShop = [] {
        if (StoreController::open(StoreController::coin)) return;
        if (GameStatic::store) GameStatic::store->setActive(true);
    };
    GameStatic::showFullAds = [] {
        if (AdsManager::ins) AdsManager::ins->ShowFullAds();
    };
    GameStatic::setPendingRedirect = [](const std::string& action) {
        RedirectController::REDIRECT_BY_EVENT = action;
    };
    GameStatic::storeControllerOf = [](GameObject* o) -> StoreController* {
        // A null object gives null; the search covers children because the controller sits on the
        // panel, below the backdrop.
        return o ? o->getComponentInChildren<StoreController>() : nullptr;
    };

    GameObject* services = GameObject::create("StoreServices");
    services->addComponent<Purchaser>();
    services->addComponent<AdsManager>();
    services->addComponent<RedirectController>();
    GameObject::dontDestroyOnLoad(services);
}
