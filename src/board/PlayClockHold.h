#pragma once

#include "platform/Component.h"

// Holds the play clocks (the level timer, the spawners and their countdown clocks, the board's
// periodic ice step) while its object is on screen. Put on a panel that covers the board during
// play (a full-screen advertisement, the shop, a purchase or card form): while any such panel is
// shown the clocks stand still, and they go on where they were when the last one closes. Holds
// are counted, so panels may overlap; an object destroyed while shown releases its hold.
class PlayClockHold : public platform::Component {
  public:
    // Whether any hold is on now.
    static bool held() { return holds_ > 0; }
    static int holds() { return holds_; }

    void onEnable() override { take(); }
    void onDisable() override { release(); }
    void onDestroy() override { release(); }

  private:
    void take();
    void release();
    bool holding_ = false;
    static inline int holds_ = 0;
};
