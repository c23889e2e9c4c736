#pragma once
#include "platform/Component.h"

namespace platform {

class GameObject;

// Marks an object that covers the screen while it is active: a modal panel's dimmed backdrop.
// Decorative loops beneath an active cover (on objects outside it) ask for no frames of their
// own; they move on whenever a frame is drawn for another reason, and at their rate again once
// the cover is gone.
class ScreenCover : public Component {
  public:
    ScreenCover();
    ~ScreenCover() override;
    // Whether `obj` lies beneath an active cover: some cover is active and holds neither `obj`
    // nor one of its parents.
    static bool hides(const GameObject* obj);
};

}  // namespace platform
