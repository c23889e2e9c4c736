#pragma once
#include <functional>

#include "platform/Component.h"

namespace platform {

// What the back key (escape on desktop, the back button on phones) does while this object is on
// screen. When the key goes down, the topmost handler that is active and open takes it: the one on
// the canvas drawn last, and on one canvas the one drawn last (latest in the tree). A popup's
// handler closes the popup; a screen's own handler (on its canvas, under every panel) acts only
// when nothing above it is open.
class BackKeyHandler : public Component {
public:
    std::function<void()> onBack;
    // Whether the handler takes the key now (default: whenever its object is active). A panel
    // that is closing, or a screen state without a back action, says no and lets the key pass.
    std::function<bool()> isOpen;

    bool takesBackKey() const;

    // The handler that would take the back key now, or null.
    static BackKeyHandler* topmost();
    // Gives the back key to the topmost handler; false when no handler took it.
    static bool dispatch();
};

}  // namespace platform
