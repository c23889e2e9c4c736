/*
 * Fills a shop record from its seven values, moving the description in, and derives the currency
 * from the item type; cost_type has no say in it.
 */
#include "store/ItemShopBase.h"

#include <utility>

#include "common/Const.h"

ItemShopBase::ItemShopBase(int32_t pack_id_, int32_t item_id_, int32_t item_type_, int32_t number_,
                           int32_t cost_, int32_t cost_type_, std::string description_)
    : pack_id(pack_id_),
      item_id(item_id_),
      item_type(item_type_),
      number(number_),
      cost(cost_),
      cost_type(cost_type_),
      description(std::move(description_)) {}

std::string ItemShopBase::getCurrency() const {
    return item_type == Const::TYPE_ITEM_COIN ? "VND" : "";
}
