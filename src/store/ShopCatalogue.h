#pragma once

#include <vector>

#include "store/ItemShopBase.h"

// The shop's built-in catalogue and its price table. Tabs: items (hint, shuffle, energy and undo packs,
// small / normal / big), picture sets (the three built-in sets), other (remove-ads windows). Coin
// packs are sold by the coin store through the purchase service.
class ShopCatalogue {
  public:
    // Prices in coins, in one place.
    static constexpr int kPriceSmall = 10;   // lite item packs
    static constexpr int kPriceNormal = 22;  // normal item packs
    static constexpr int kPriceBig = 48;     // big item packs
    static constexpr int kPriceRemoveAds1 = 15;
    static constexpr int kPriceRemoveAds7 = 60;
    static constexpr int kPriceRemoveAds30 = 200;
    static constexpr int kPricePictureSet = 0;  // the built-in sets come with the game

    static const std::vector<ItemShopBase>& items();
    static const std::vector<ItemShopBase>& pictureSets();
    static const std::vector<ItemShopBase>& removeAds();
    // The record of an offer; null when none has this pack id.
    static const ItemShopBase* byPackId(int pack_id);
};
