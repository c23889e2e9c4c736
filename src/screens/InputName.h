#pragma once

#include "platform/Component.h"

namespace platform {
class TextInput;
}

// The name entry panel. The name is checked for being non-empty and not kept.
class InputName : public platform::Component {
  public:
    platform::TextInput* userName = nullptr;  // found among the children when created

    void awake() override;
    void onDestroy() override;
    void show();
    void hide();
    void updateName();
};
