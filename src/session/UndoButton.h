#pragma once

#include "platform/Component.h"

class Map;

namespace platform {
class UIButton;
}

// The play bar's undo button: off (drawn grey) while the board cannot take its last pair back,
// and a tap on it then says why in a short toast; on, a tap runs the undo item.
class UndoButton : public platform::Component {
  public:
    Map* map = nullptr;

    void awake() override;
    void update() override;

  private:
    platform::UIButton* button_ = nullptr;
};
