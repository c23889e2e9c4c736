#pragma once

#include "session/Popup.h"

// The rating prompt with its three answers. In "Main" the prompt comes from the quit action, so
// every answer completes the quit; elsewhere it only closes. Only "remind later" lets the
// prompt appear again.
class RatePopup : public Popup {
  public:
    void RateNow();
    void NotRate();
    void RemindLater();
    void onDestroy() override;

  private:
    void closeAndMaybeQuit();
};
