#pragma once

#include <cstdint>
#include <string>

// One catalogue record of the shop: what is sold (by type and id), how many, and the price.
class ItemShopBase {
  public:
    ItemShopBase() = default;
    ItemShopBase(int32_t pack_id, int32_t item_id, int32_t item_type, int32_t number, int32_t cost,
                 int32_t cost_type, std::string description);

    int32_t pack_id = 0;    // identifies the offer (the remove-ads window remembers it)
    int32_t item_id = 0;    // what is sold, read by item_type
    int32_t item_type = 0;  // Const::TYPE_ITEM_*
    int32_t number = 0;     // items, coins or days granted
    int32_t cost = 0;       // coins; VND for coin packs
    int32_t cost_type = 0;  // carried with the record
    std::string description;

    // "VND" for coin packs, else empty.
    std::string getCurrency() const;
};
