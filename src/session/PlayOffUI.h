#pragma once

#include "platform/Component.h"

// The actions for leaving the play screen, bound to buttons of the pause and result panels.
class PlayOffUI : public platform::Component {
  public:
    void BackToLevelSelect();
    void BackToMainMenu();
    void saveGame();
    void saveGameWithoutMap();
};
