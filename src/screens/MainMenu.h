#pragma once

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
}

// The main menu's actions. The Continue button shows only while a saved regular game can be
// resumed; while the tutorial has never been started the menu goes straight on to it.
class MainMenu : public platform::Component {
  public:
    platform::GameObject* btnContinue = nullptr;
    // The mode-choice popup; its parent object is the popup's dimmed backdrop.
    platform::GameObject* chooseModePopup = nullptr;
    // The developer's page in the app store, opened by showMoreApp.
    std::string moreAppLink = "https://play.google.com/store/apps/developer?id=Twinlink";

    static constexpr float kHideDelay = 0.2f;

    void start() override;
    void update() override;
    void onDestroy() override;

    void StartOfflineMode();
    void StartOnlineMode();
    void StartTutorial();
    // The rating prompt when it is due; otherwise the platform's quit.
    void QuitGame();
    void showChooseModePopup();
    void hideChoo2seModePopup();
    void hideParent();
    void showMoreApp();
    // Animation and event hooks; they do nothing.
    void endAnimaMain() {}
    void updateButtonEventUI() {}
    void showEventMainUI() {}

    // The menu the session's quit action (the back key on "Main") reaches.
    static inline MainMenu* current = nullptr;
    static void installSessionHook();
    // The scene a start opens for `asked`: a player who has never started the tutorial goes
    // straight there instead of through a menu built only to be left.
    static std::string sceneToStart(const std::string& asked);

  private:
    platform::Routine hideParentLater(unsigned expected);
    unsigned popupEpoch_ = 0;
    std::optional<unsigned long long> storeReadAt_;  // Storage::changeCount() when last read
};
