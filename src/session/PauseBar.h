#pragma once

#include "platform/Component.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

// The pause panel: stops the level (board, timer, sounds) while it is up and shows level and
// score.
class PauseBar : public platform::Component {
  public:
    platform::UIText* levelText = nullptr;
    platform::UIText* scoreText = nullptr;
    platform::GameObject* posEnergyBar = nullptr;  // layout references, unused by the panel
    platform::GameObject* energyBar = nullptr;

    void showResult();
    void hideResult();
    void hideParent();
    void onDestroy() override;

  private:
    unsigned epoch_ = 0;
};
