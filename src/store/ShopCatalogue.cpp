/*
 * Holds the shop's offers as three fixed lists and finds one by its pack id. Each list is built at
 * its first use and then stays unchanged, so the references and pointers handed out remain valid
 * while the program runs. Amounts of the item packs come from GameConfig, prices from the
 * constants of the class.
 */
#include "store/ShopCatalogue.h"

#include "common/Const.h"
#include "common/GameConfig.h"
#include "common/Texts.h"

namespace {
constexpr int kCoinCost = 0;  // cost_type of prices in coins
}

// The order of the rows is not the order of the ids: 110 to 112 stand before 107 to 109. An offer
// must be found by its id, never by its position. The three price steps are shared by all four
// kinds, so changing kPriceSmall changes packs 101, 104, 107 and 110 together.
const std::vector<ItemShopBase>& ShopCatalogue::items() {
    static const std::vector<ItemShopBase> list = {
        {101, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, GameConfig::num_hint_lite, kPriceSmall, kCoinCost,
         "shop.pack_hints"},
        {102, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, GameConfig::num_hint_normal, kPriceNormal,
         kCoinCost, "shop.pack_hints"},
        {103, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, GameConfig::num_hint_big, kPriceBig, kCoinCost,
         "shop.pack_hints"},
        {104, Const::REWARD_RANDOM, Const::TYPE_ITEM_IN_GAME, GameConfig::num_random_lite, kPriceSmall,
         kCoinCost, "shop.pack_shuffles"},
        {105, Const::REWARD_RANDOM, Const::TYPE_ITEM_IN_GAME, GameConfig::num_random_normal, kPriceNormal,
         kCoinCost, "shop.pack_shuffles"},
        {106, Const::REWARD_RANDOM, Const::TYPE_ITEM_IN_GAME, GameConfig::num_random_big, kPriceBig,
         kCoinCost, "shop.pack_shuffles"},
        // The play items first (hints, shuffles, undos; undo packs at the hint packs' prices), then energy.
        {110, Const::REWARD_UNDO, Const::TYPE_ITEM_IN_GAME, GameConfig::num_undo_lite, kPriceSmall, kCoinCost,
         "shop.pack_undos"},
        {111, Const::REWARD_UNDO, Const::TYPE_ITEM_IN_GAME, GameConfig::num_undo_normal, kPriceNormal,
         kCoinCost, "shop.pack_undos"},
        {112, Const::REWARD_UNDO, Const::TYPE_ITEM_IN_GAME, GameConfig::num_undo_big, kPriceBig, kCoinCost,
         "shop.pack_undos"},
        {107, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, GameConfig::num_energy_lite, kPriceSmall,
         kCoinCost, "shop.pack_energy"},
        {108, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, GameConfig::num_energy_normal, kPriceNormal,
         kCoinCost, "shop.pack_energy"},
        {109, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, GameConfig::num_energy_big, kPriceBig,
         kCoinCost, "shop.pack_energy"},
    };
    return list;
}

const std::vector<ItemShopBase>& ShopCatalogue::pictureSets() {
    static const std::vector<ItemShopBase> list = {
        {201, Const::UI_DEFAULT_PIECE, Const::TYPE_ITEM_UI, 1, kPricePictureSet, kCoinCost, "shop.set_creatures"},
        {202, Const::UI_DEFAULT_KAWAI, Const::TYPE_ITEM_UI, 1, kPricePictureSet, kCoinCost, "shop.set_food"},
        {203, Const::UI_DEFAULT_FAKE, Const::TYPE_ITEM_UI, 1, kPricePictureSet, kCoinCost, "shop.set_monsters"},
    };
    return list;
}

// The amount grows faster than the price: 1 for 15 coins, 7 for 60 (about 8.6 each), 30 for 200
// (about 6.7 each).
const std::vector<ItemShopBase>& ShopCatalogue::removeAds() {
    static const std::vector<ItemShopBase> list = {
        {301, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 1, kPriceRemoveAds1, kCoinCost,
         "shop.noads_1"},
        {302, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 7, kPriceRemoveAds7, kCoinCost,
         "shop.noads_7"},
        {303, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 30, kPriceRemoveAds30, kCoinCost,
         "shop.noads_30"},
    };
    return list;
}

// Searches items, picture sets and remove-ads in that order and returns the first match, so an id
// must be unique across all three lists. For 302 it passes the twelve items and three sets, then
// stops at the second remove-ads row. The result points into a static list and must not be
// deleted.
const ItemShopBase* ShopCatalogue::byPackId(int pack_id) {
    for (const auto* list : {&items(), &pictureSets(), &removeAds()})
        for (const auto& r : *list)
            if (r.pack_id == pack_id) return &r;
    return nullptr;
}
