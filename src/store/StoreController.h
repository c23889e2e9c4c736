#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"
#include "store/ItemShopBase.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform
class TabHeader;
class StoreController2;

// The tabbed shop panel: items, picture sets, coins and other offers. Shows and hides like a
// popup (its parent is the dimmed backdrop); fills its tabs from the built-in catalogue the first
// time it is shown.
class StoreController : public platform::Component {
  public:
    enum TAB { none = 0, item = 1, ui = 2, coin = 3, other = 4 };

    static inline StoreController* ins = nullptr;  // the shop created last

    TAB currentTab = none;
    TabHeader* tabItem = nullptr;
    TabHeader* tabUI = nullptr;
    TabHeader* tabCoin = nullptr;
    TabHeader* tabOther = nullptr;

    // Entry templates: each builds one entry for a record under the given content object.
    using EntryTemplate =
        std::function<platform::GameObject*(platform::GameObject* content, const ItemShopBase&)>;
    EntryTemplate packItem, packUI, packOther;
    float packItemHeight = 0, packUIHeight = 0, packCoinHeight = 0, packFBHeight = 0, packVideoHeight = 0;

    platform::Vector2 DEFAULT_POSITON;
    // The pages of the four tabs, and the content object each page's entries go in.
    platform::GameObject* pageItem = nullptr;
    platform::GameObject* pageUI = nullptr;
    platform::GameObject* pageCoin = nullptr;
    platform::GameObject* pageOther = nullptr;
    platform::GameObject* contentItem = nullptr;
    platform::GameObject* contentUI = nullptr;
    platform::GameObject* contentOther = nullptr;
    StoreController2* coinStore = nullptr;
    bool isLoaded = false;
    bool canFreeCoin = false;
    std::vector<platform::SpritePtr> iconUIDefault;
    platform::UIText* userName = nullptr;
    platform::UIText* hintTxt = nullptr;
    platform::UIText* randomTxt = nullptr;
    platform::UIText* undoTxt = nullptr;
    platform::UIText* energyTxt = nullptr;
    platform::UIText* coinTxt = nullptr;
    platform::UIText* loading = nullptr;

    std::vector<platform::GameObject*> listPackItem;
    std::vector<platform::GameObject*> listPackUI;
    std::vector<platform::GameObject*> listPackCoin;
    std::vector<platform::GameObject*> listPackOther;

    bool show = false;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Opens the panel on a tab (the current one, or items the first time).
    void showStore(TAB tab = none);
    void hideStore();
    void changeTab(TAB tab);
    // Creates the entries of every tab from the catalogue (once).
    void loadCatalogue();
    // Fills every entry again from its record, and the counters.
    void refreshEntries();
    void refreshCounters();

    // Opens the current shop, when one exists; false otherwise.
    static bool open(TAB tab = none);

  private:
    unsigned epoch_ = 0;
    unsigned toastsAtOpen_ = 0;  // ToastManager::shownCount() when the shop opened
};
