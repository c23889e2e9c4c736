#pragma once

#include "platform/Component.h"

// Removes its object once its lifetime, counted in frame time, has run out. A new PathItem does
// nothing until live() starts it. Used by the connection line pieces, the bursts and the ice
// break effect.
class PathItem : public platform::Component {
  public:
    float timeToLive = 0;  // seconds left
    bool isLive = false;   // the countdown runs

    void live(float time);
    void update() override;
};
