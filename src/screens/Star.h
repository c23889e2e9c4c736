#pragma once

#include "platform/Component.h"
#include "platform/Sprite.h"

// One star of a level button: an image with two pictures. Set active it shows `on` (earned),
// inactive it shows `off`; the object itself stays visible either way.
class Star : public platform::Component {
  public:
    platform::SpritePtr on;
    platform::SpritePtr off;

    void setActive(bool lit);
    bool isLit() const { return lit_; }

  private:
    bool lit_ = true;
};
