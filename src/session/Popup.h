#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class Animator;
class BackKeyHandler;
class GameObject;
}  // namespace platform

// Base of the modal panels. The popup's parent object is its dimmed backdrop: showing activates
// the parent and plays the animation state "showpause" on the popup; hiding plays "hidepause"
// and deactivates the parent 0.2 seconds later. A show during those 0.2 seconds cancels the
// pending deactivation, so a popup shown again at once stays up.
class Popup : public platform::Component {
  public:
    bool show = false;  // true while shown

    static constexpr float kHideDelay = 0.2f;
    static inline const std::string kShowState = "showpause";
    static inline const std::string kHideState = "hidepause";

    virtual void showPopup();
    virtual void hidePopup();
    virtual void hideParent();

    // Adds the states "idle" (default), "showpause" (grows in) and "hidepause" (shrinks away).
    static void addShowHideStates(platform::Animator& animator);

    // The shared mechanics, for panels that show and hide the same way without deriving from
    // Popup. `owner` runs the delayed deactivation; `epoch` is the owner's show counter.
    static void showPanel(platform::Component& owner, unsigned& epoch);
    static void hidePanel(platform::Component& owner, unsigned& epoch, float delay = kHideDelay);
    static void playState(platform::GameObject* obj, const std::string& state);
    // The object a panel shows and hides: its parent, or the panel itself on a canvas.
    static platform::GameObject* backdrop(platform::GameObject* panel);
    // The back key runs `close` while the panel is shown and not already closing.
    static platform::BackKeyHandler* closeOnBack(platform::GameObject* panel, std::function<void()> close);
    // Whether the panel is on screen and not playing its closing animation.
    static bool isShown(const platform::GameObject* panel);

  protected:
    unsigned epoch_ = 0;
};
