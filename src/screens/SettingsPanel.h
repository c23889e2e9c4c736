#pragma once

#include <string>

#include "session/Popup.h"

namespace platform {
class GameObject;
class UISlider;
class UIText;
}  // namespace platform

// The settings panel: music and sound volumes (sliders, stored as they are let go), the language
// and "Reset progress", which first shows a confirmation that names what will be lost and what is
// kept.
class SettingsPanel : public Popup {
  public:
    platform::UISlider* music = nullptr;
    platform::UISlider* sound = nullptr;
    platform::GameObject* mainView = nullptr;     // sliders and the reset button
    platform::GameObject* confirmView = nullptr;  // the reset's confirmation
    platform::UIText* confirmText = nullptr;

    void showPopup() override;
    // Wires the sliders to the stored volumes (live while dragged, stored when let go).
    void bindSliders();
    void askReset();
    void cancelReset();
    // Resets and reloads the menu so every display shows the new values.
    void confirmReset();
    bool confirming() const;
    // Stores the language and reloads the menu so every text is built again in it (nothing when
    // it is the language in use or has no table).
    // The menu is built again open on its settings.
    void chooseLanguage(const std::string& code);
    // Whether the menu being built should open its settings (once after a language was chosen).
    static bool takeReopen();

  private:
    static inline bool reopen_ = false;
};
