#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

// The update notice: a panel with a message and a button to the app-store page.
class UpdateVersionController : public platform::Component {
  public:
    static inline UpdateVersionController* ins = nullptr;
    platform::UIText* content = nullptr;
    platform::GameObject* objContent = nullptr;

    void start() override;
    void onDestroy() override;
    void show(const std::string& text);
    void hide();
    void openUpdate();
};
