#pragma once

class EnergyCountdown;
class ItemController;
class PlayerInfo;
class TimeBar;
namespace platform {
class GameObject;
}

// The objects of the current screen that the session's own parts reach: the level timer, the energy
// countdown, the coin display, the item counters and the toasts' container (any may be null). The
// session hub (`GameStatic`, which extends this class) publishes them when a screen starts and drops
// them when it goes; an object that goes before its screen drops its own reference.
class ScreenObjects {
  public:
    static inline TimeBar* timeBar = nullptr;
    static inline EnergyCountdown* energyBar = nullptr;
    static inline PlayerInfo* playerInfo = nullptr;
    static inline ItemController* itemRandom = nullptr;
    static inline ItemController* itemHint = nullptr;
    static inline ItemController* itemEnergy = nullptr;
    static inline platform::GameObject* toastPool = nullptr;  // container of the toasts
};
