#pragma once
#include "platform/Component.h"

namespace platform {

class GameObject;

// Marks an object that covers the screen while it is active: a modal panel's dimmed backdrop.
// Decorative loops beneath an active cover (on objects outside it) hold still and ask for no
// frames; they go on where they stopped once the cover is gone.
class ScreenCover : public Component {
  public:
    ScreenCover();
    ~ScreenCover() override;
    // Whether `obj` lies beneath an active cover: some cover is active and holds neither `obj`
    // nor one of its parents.
    static bool hides(const GameObject* obj);
};

}  // namespace platform
