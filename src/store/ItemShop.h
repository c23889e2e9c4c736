#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Sprite.h"
#include "store/ItemShopBase.h"

namespace platform {
class GameObject;
class UIImage;
class UIText;
}  // namespace platform
class SpriteResource;
class StoreController;
class TimeCountDown;

// One shop entry: shows its catalogue record and buys it on tap.
class ItemShop : public platform::Component {
  public:
    std::optional<ItemShopBase> itemShopBase;
    const SpriteResource* spriteResource = nullptr;  // the shared one when not set
    StoreController* storeController = nullptr;
    platform::UIImage* icon = nullptr;
    platform::GameObject* coinImage = nullptr;  // the coin beside the price
    platform::UIText* itemNumber = nullptr;
    platform::UIText* itemDescription = nullptr;
    platform::UIText* itemCost = nullptr;
    TimeCountDown* timeCountDown = nullptr;
    platform::GameObject* buyButton = nullptr;  // dimmed while its remove-ads window runs

    static std::string removeAdsBoughtText();
    // A purchase for more coins than this asks first.
    static constexpr int32_t kConfirmAbove = 10;
    static constexpr int kConfirmOrder = 1400;  // above the game's canvases
    // Runs after each purchase the entry completes (the picture-set entry redraws its buttons).
    std::function<void()> afterPurchase;

    // Fills the entry from a record; widgets the entry lacks are skipped.
    void setInfo(const ItemShopBase& record);
    // Fills it again from its record (the remove-ads window may have started or ended).
    void refresh();
    // Buys the record; a purchase for more than kConfirmAbove coins asks for a confirmation first.
    void onClick();
    // The confirmation on screen, or null.
    platform::GameObject* confirmation() const { return confirmation_; }
    void onDestroy() override;
    // Shows the price again once the countdown of a running window has ended.
    void update() override;
    platform::SpritePtr getSprite(int item_id) const;
    // The picture name for an item id.
    static const std::string& spriteName(const SpriteResource& resource, int item_id);

  private:
    void purchase();
    void closeConfirmation();
    std::string productText() const;
    platform::GameObject* confirmation_ = nullptr;
    void showWindow(int seconds);
    void showPrice();
    bool windowShown_ = false;
};
