#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
class RectTransform;
class UIText;
}  // namespace platform

// The message box and the recover-life offer. Shows and hides like a popup (parent backdrop,
// "showpause" / "hidepause") without a `show` flag.
class MessagePopup : public platform::Component {
  public:
    platform::UIText* text = nullptr;
    platform::GameObject* yes = nullptr;
    platform::GameObject* no = nullptr;
    platform::GameObject* confirm = nullptr;
    platform::UIText* numHint = nullptr;
    platform::UIText* numRandom = nullptr;
    platform::UIText* numCoin = nullptr;
    platform::RectTransform* rect = nullptr;
    platform::RectTransform* hidePos = nullptr;
    platform::RectTransform* showPos = nullptr;

    void awake() override;
    void onDestroy() override;

    // The recover-life offer: the gift of hints and shuffles and the price, which it also stores
    // as the session's price of the recovery on offer.
    void showPopup();
    // A message with one confirm button.
    void showPopup(const std::string& mes);
    // A message with yes and no.
    void showYesNo(const std::string& mes);
    void hidePopup();
    void hideParent();
    void MoveGuiElement(platform::Vector2 position);

  private:
    void open();
    unsigned epoch_ = 0;
};
