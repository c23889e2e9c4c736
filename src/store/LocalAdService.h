#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Services.h"

namespace platform {
class GameObject;
}

// The desktop's advertising network: an interstitial is a full-screen in-house card with a close
// button. Loads take a settable time (the first one its own), and a "no fill" setting makes every
// load fail, so either outcome can be forced.
//
// Settings passed to initialize(): "first_load_latency" and "load_latency" (seconds),
// "no_fill" ("true"/"false"). Missing values keep the current ones.
class LocalAdService : public platform::AdNetwork {
  public:
    explicit LocalAdService(std::string name = "primary");
    ~LocalAdService() override;

    float firstLoadLatency = 1.0f;
    float loadLatency = 0.5f;
    bool noFill = false;

    void initialize(const std::map<std::string, std::string>& settings) override;
    // Starts a load, unless one is under way or an interstitial is ready.
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return ready_; }
    // Shows the ready interstitial; closed(true) when the player closes it, closed(false) at once
    // when none is ready. A shown interstitial is used up.
    void showInterstitial(std::function<void(bool shown)> closed) override;
    void showBanner(bool) override {}
    // Its cards are the game's own promotions.
    bool onlyHouseCards() const override { return true; }

    bool isLoading() const { return loading_; }
    bool isShowing() const { return showing_; }
    int shownCount() const { return shown_; }
    int loadCount() const { return loads_; }
    // The close button's action.
    void close();
    // Advances a load by dt seconds (the service's driver calls it once per frame).
    void tick(float dt);
    // The card on screen, or null.
    platform::GameObject* card() const { return card_; }

  private:
    friend class LocalAdDriver;
    void ensureDriver();
    void finishLoad();
    void buildCard();

    std::string name_;
    bool loading_ = false, ready_ = false, showing_ = false, loadedOnce_ = false;
    float wait_ = 0;
    int shown_ = 0, loads_ = 0;
    std::function<void(bool)> closed_;
    platform::GameObject* driver_ = nullptr;  // kept object that ticks the service
    platform::GameObject* card_ = nullptr;    // the card's canvas, while shown
};
