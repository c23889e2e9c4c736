/*
 * Plays the part of an advertising network with cards built in the game. loadInterstitial() starts
 * a wait that a driver component counts down each frame; finishLoad() ends it as ready or no fill
 * and reports through onLoadResult. showInterstitial() uses up the ready card and holds the
 * caller's callback until close(). The driver's object is also the card's parent, and service and
 * driver clear the pointers between them when either goes.
 */
#include "store/LocalAdService.h"

#include <array>
#include <charconv>

#include "board/PlayClockHold.h"
#include "platform/BackKeyHandler.h"
#include "platform/CharConv.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "common/Texts.h"
#include "store/ShopLayout.h"

using namespace platform;

// Ticks its service once per frame; forgets the service's objects when the engine destroys them.
class LocalAdDriver : public Component {
  public:
    LocalAdService* owner = nullptr;
    void update() override {
        if (owner) owner->tick(Time::deltaTime());
    }
    void onDestroy() override {
        // The owner is null when the service was destroyed first; then there is nothing to reset.
        if (!owner) return;
        // The world is being torn down: forget the objects, call nobody back.
        owner->driver_ = nullptr;
        owner->card_ = nullptr;
        owner->showing_ = false;
        // A load cut off here must not stay pending, or loadInterstitial() would keep returning
        // early; with driver_ cleared too, the next load makes a new driver.
        owner->loading_ = false;
        owner->closed_ = nullptr;
    }
};

namespace {

constexpr int kCardOrder = 1200;  // above every scene canvas, below the purchase confirmation

struct Promo {
    const char* title;
    const char* text;
};
constexpr std::array<Promo, 3> kPromos = {{
    {"ad.promo1_title", "ad.promo1_text"},
    {"ad.promo2_title", "ad.promo2_text"},
    {"ad.promo3_title", "ad.promo3_text"},
}};

// Takes the whole text or nothing: "2.5" passes, while "2.5s", "-1" and "4000" are refused. The
// negated comparison also refuses NaN. `out` changes only on success, so a bad setting leaves the
// former latency.
bool parseFloat(const std::string& text, float& out) {
    float v = 0;
    const auto [end, ec] = platform::fromChars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0.0f) || v > 3600.0f) return false;
    out = v;
    return true;
}

}  // namespace

LocalAdService::LocalAdService(std::string name) : name_(std::move(name)) {}

LocalAdService::~LocalAdService() {
    if (driver_) {
        // The driver may outlive this object until the engine destroys it, so its way back is cut
        // first.
        if (auto* d = driver_->getComponent<LocalAdDriver>()) d->owner = nullptr;
        GameObject::destroy(driver_);
    }
}

void LocalAdService::initialize(const std::map<std::string, std::string>& settings) {
    if (auto it = settings.find("first_load_latency");
        it != settings.end() && !parseFloat(it->second, firstLoadLatency))
        Log::error("ads (" + name_ + "): first_load_latency '" + it->second + "' is not a number of seconds");
    if (auto it = settings.find("load_latency"); it != settings.end() && !parseFloat(it->second, loadLatency))
        Log::error("ads (" + name_ + "): load_latency '" + it->second + "' is not a number of seconds");
    // Exactly "true" or "1" turns it on; another text, such as "TRUE", turns it off, and a missing
    // key changes nothing.
    if (auto it = settings.find("no_fill"); it != settings.end())
        noFill = it->second == "true" || it->second == "1";
}

void LocalAdService::ensureDriver() {
    if (driver_) return;
    driver_ = GameObject::create("LocalAds_" + name_);
    driver_->addComponent<LocalAdDriver>()->owner = this;
    GameObject::dontDestroyOnLoad(driver_);
}

void LocalAdService::loadInterstitial() {
    // A request during a load or with a card ready is dropped and brings no result call of its
    // own.
    if (loading_ || ready_) return;
    // Without the driver nothing would count the wait down and the load would never end.
    ensureDriver();
    loading_ = true;
    ++loads_;
    wait_ = loadedOnce_ ? loadLatency : firstLoadLatency;
}

void LocalAdService::tick(float dt) {
    if (!loading_) return;
    wait_ -= dt;
    // Even a latency of 0 ends on a tick, not inside loadInterstitial(), so the requester has
    // returned before its result comes.
    if (wait_ <= 0) finishLoad();
}

void LocalAdService::finishLoad() {
    loading_ = false;
    loadedOnce_ = true;
    ready_ = !noFill;
    // Failures after the first load are not logged, which keeps regular retries from filling the
    // log.
    if (ready_ || loads_ == 1)
        Log::debug(std::string("ads (") + name_ + "): " + (ready_ ? "interstitial loaded" : "no fill"));
    if (onLoadResult) {
        // The copy stays alive if the callback assigns onLoadResult anew, as
        // AdsManager::RequestInterstitial() does.
        auto fn = onLoadResult;
        fn(ready_);
    }
}

void LocalAdService::showInterstitial(std::function<void(bool)> closed) {
    if (!ready_ || showing_) {
        // A refused show still answers, at once and with false, so the caller isn't left waiting.
        if (closed) closed(false);
        return;
    }
    // One load gives one card; with ready_ down, the next load can start while this card is up.
    ready_ = false;
    showing_ = true;
    ++shown_;
    closed_ = std::move(closed);
    buildCard();
}

void LocalAdService::close() {
    if (!showing_) return;
    showing_ = false;
    if (card_) GameObject::destroy(card_);
    card_ = nullptr;
    // State is reset and the callback moved out before the call, so the callback may load or show
    // again at once, and a second close() does nothing.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed(true);
}

void LocalAdService::buildCard() {
    ensureDriver();
    card_ = GameObject::create("AdCanvas_" + name_, driver_);
    card_->addComponent<Canvas>()->sortingOrder = kCardOrder;
    // A full-screen advertisement holds the play clocks while it is up, as the phone's would by
    // pausing the game; also one shown just before a level starts (Next on the result panel).
    card_->addComponent<PlayClockHold>();
    GameObject* dim = ShopLayout::blocker(card_, Color{8, 6, 24, 225});
    const Vector2 size{820, 480};
    GameObject* panel = ShopLayout::plate(dim, "AdCard", "panel", {0, 0}, size, 48);
    dim->addComponent<FitToCanvas>()->content = panel;
    panel->getComponent<UIImage>()->raycastTarget = true;
    // shown_ was raised before this, hence the -1: the first card takes promo 0, the third promo
    // 2, the fourth promo 0 again.
    const Promo& promo = kPromos[static_cast<size_t>(shown_ - 1) % kPromos.size()];
    ShopLayout::label(panel, "AdTag", Texts::get("ad.tag"), 18, ShopLayout::kInkSoft, {-262, 192}, {180, 26},
                      UIText::Align::Left, true);
    ShopLayout::label(panel, "AdFooter", Texts::get("ad.footer"), 20, ShopLayout::kInkSoft,
                      {0, -184}, {600, 28});
    ShopLayout::picture(panel, "AdLogo", "logo_mark", {-200, 10}, {260, 260});
    ShopLayout::label(panel, "AdTitle", Texts::get(promo.title), 48, ShopLayout::kInk, {140, 70}, {440, 64},
                      UIText::Align::Left, true);
    UIText* body = ShopLayout::label(panel, "AdText", Texts::get(promo.text), 28, ShopLayout::kInkSoft, {140, -20},
                                     {440, 110}, UIText::Align::Left);
    body->wrap = true;
    GameObject* closeButton =
        ShopLayout::button(panel, "AdCloseButton", "button_close", "", {size.x * 0.5f - 18, size.y * 0.5f - 18},
                           {76, 76}, [this] { close(); });
    // The back key closes the card as its close button does, once that button is there to tap.
    auto* back = panel->addComponent<BackKeyHandler>();
    back->onBack = [this] { close(); };
    back->isOpen = [closeButton] {
        const auto* b = closeButton->getComponent<UIButton>();
        return closeButton->activeInHierarchy() && (!b || b->interactable);
    };
}
