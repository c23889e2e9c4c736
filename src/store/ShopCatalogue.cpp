#include "store/ShopCatalogue.h"

#include "session/Const.h"
#include "session/GameConfig.h"

namespace {
constexpr int kCoinCost = 0;  // cost_type of prices in coins
}

const std::vector<ItemShopBase>& ShopCatalogue::items() {
    static const std::vector<ItemShopBase> list = {
        {101, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, GameConfig::num_hint_lite, kPriceSmall, kCoinCost,
         "Hints"},
        {102, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, GameConfig::num_hint_normal, kPriceNormal,
         kCoinCost, "Hints"},
        {103, Const::REWARD_HINT, Const::TYPE_ITEM_IN_GAME, GameConfig::num_hint_big, kPriceBig, kCoinCost,
         "Hints"},
        {104, Const::REWARD_RANDOM, Const::TYPE_ITEM_IN_GAME, GameConfig::num_random_lite, kPriceSmall,
         kCoinCost, "Shuffles"},
        {105, Const::REWARD_RANDOM, Const::TYPE_ITEM_IN_GAME, GameConfig::num_random_normal, kPriceNormal,
         kCoinCost, "Shuffles"},
        {106, Const::REWARD_RANDOM, Const::TYPE_ITEM_IN_GAME, GameConfig::num_random_big, kPriceBig,
         kCoinCost, "Shuffles"},
        {107, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, GameConfig::num_energy_lite, kPriceSmall,
         kCoinCost, "Energy"},
        {108, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, GameConfig::num_energy_normal, kPriceNormal,
         kCoinCost, "Energy"},
        {109, Const::REWARD_ENERGY, Const::TYPE_ITEM_IN_GAME, GameConfig::num_energy_big, kPriceBig,
         kCoinCost, "Energy"},
    };
    return list;
}

const std::vector<ItemShopBase>& ShopCatalogue::pictureSets() {
    static const std::vector<ItemShopBase> list = {
        {201, Const::UI_DEFAULT_POKEMON, Const::TYPE_ITEM_UI, 1, kPricePictureSet, kCoinCost, "Creatures"},
        {202, Const::UI_DEFAULT_KAWAI, Const::TYPE_ITEM_UI, 1, kPricePictureSet, kCoinCost, "Food"},
        {203, Const::UI_DEFAULT_FAKE, Const::TYPE_ITEM_UI, 1, kPricePictureSet, kCoinCost, "Monsters"},
    };
    return list;
}

const std::vector<ItemShopBase>& ShopCatalogue::removeAds() {
    static const std::vector<ItemShopBase> list = {
        {301, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 1, kPriceRemoveAds1, kCoinCost,
         "No ads for 1 day"},
        {302, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 7, kPriceRemoveAds7, kCoinCost,
         "No ads for 7 days"},
        {303, Const::ITEM_REMOVE_ADS, Const::TYPE_ITEM_REMOVE_ADS, 30, kPriceRemoveAds30, kCoinCost,
         "No ads for 30 days"},
    };
    return list;
}

const ItemShopBase* ShopCatalogue::byPackId(int pack_id) {
    for (const auto* list : {&items(), &pictureSets(), &removeAds()})
        for (const auto& r : *list)
            if (r.pack_id == pack_id) return &r;
    return nullptr;
}
