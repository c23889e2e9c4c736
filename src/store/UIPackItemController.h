#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "store/ItemShopBase.h"

namespace platform {
class GameObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace platform
class ItemShop;

// One tile picture set in the shop: its picture, a preview, and either its price (not owned) or
// the Use button (owned or built in). Exactly one entry is marked as in use.
class UIPackItemController : public platform::Component {
  public:
    std::optional<ItemShopBase> data;
    ItemShop* itemShop = nullptr;
    platform::UIImage* ava = nullptr;
    platform::UIText* status = nullptr;
    platform::UIText* coin = nullptr;
    platform::UIText* btn_buy_text = nullptr;
    platform::GameObject* btn_preview = nullptr;
    platform::UIButton* btn_coin = nullptr;
    platform::UIButton* btn_use = nullptr;
    platform::UIImage* back = nullptr;
    bool isDefault = false;
    bool isTutorial = false;
    std::vector<std::string> pendingDownloads;  // the built-in sets need none

    // The price text, Use button and background of the entry marked as in use last.
    static inline platform::UIText* lastText = nullptr;
    static inline platform::UIButton* lastButtonUse = nullptr;
    static inline platform::UIImage* lastBack = nullptr;

    void setData(const ItemShopBase& record);
    void refresh();
    bool isDownload() const { return false; }
    // The stored set in use is this entry's set (the board reads a stored pack id modulo 3 for
    // the built-in sets, and so does this test).
    bool isInUsed() const;
    bool isOwned() const;
    void changeToActive();
    // The Use action: mark this entry, store its set as the one in use and redraw the board.
    void use();
    // Buys the set through the entry's shop record.
    void buy();
    void review();
    void onDestroy() override;
};
