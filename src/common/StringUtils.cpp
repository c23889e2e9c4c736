/*
 * Maps each player message to a fixed key and fetches its text from Texts on every call, keeping
 * nothing here. getMessageHint picks its key at random, and getNumberDot passes its number on to
 * CommonFunction.
 */
#include "common/StringUtils.h"

#include "platform/Random.h"
#include "common/CommonFunction.h"
#include "common/Texts.h"

std::string StringUtils::getMessageHint() {
    // Taken from the array, so the draw follows when tips are added. With nine tips the call is
    // range(0, 8), whose upper end is not drawn, which gives "tip.1" to "tip.8".
    const int count = static_cast<int>(message_text_hint.size());
    return Texts::get(message_text_hint[platform::Random::range(0, count - 1)]);
}

// For example, -1234.5 rounds to -1235 and comes back as "-1,235".
std::string StringUtils::getNumberDot(double number) {
    return CommonFunction::getNumberDot(number);
}

std::string StringUtils::loading() {
    return Texts::get("msg.loading");
}

std::string StringUtils::not_enough_energy() {
    return Texts::get("msg.not_enough_energy");
}

std::string StringUtils::not_enough_item() {
    return Texts::get("msg.not_enough_item");
}

std::string StringUtils::time_over() {
    return Texts::get("msg.time_over");
}

std::string StringUtils::can_not_eat_ice() {
    return Texts::get("msg.can_not_eat_ice");
}

std::string StringUtils::no_pair_left() {
    return Texts::get("msg.no_pair_left");
}

std::string StringUtils::store_not_loaded() {
    return Texts::get("msg.store_not_loaded");
}

std::string StringUtils::store_not_saving() {
    return Texts::get("msg.store_not_saving");
}

std::string StringUtils::purchase_not_saved() {
    return Texts::get("msg.purchase_not_saved");
}

std::string StringUtils::card_amount_unreadable() {
    return Texts::get("msg.card_amount_unreadable");
}

std::string StringUtils::card_already_credited() {
    return Texts::get("msg.card_already_credited");
}

std::string StringUtils::purchase_cannot_save() {
    return Texts::get("msg.purchase_cannot_save");
}

std::string StringUtils::error() {
    return Texts::get("msg.error");
}

std::string StringUtils::error_text_empty() {
    return Texts::get("msg.error_text_empty");
}

std::string StringUtils::success() {
    return Texts::get("msg.success");
}

std::string StringUtils::buy() {
    return Texts::get("shop.buy");
}

// The text key is "shop.sold", so searching the language tables for the method's name does not
// find it.
std::string StringUtils::buyed() {
    return Texts::get("shop.sold");
}

std::string StringUtils::active() {
    return Texts::get("shop.activate");
}

// Here too the key differs from the method's name: the label is stored under "shop.used".
std::string StringUtils::actived() {
    return Texts::get("shop.used");
}

std::string StringUtils::message_not_enough_coin() {
    return Texts::get("msg.not_enough_coin");
}

std::string StringUtils::message_not_enough_ruby() {
    return Texts::get("msg.not_enough_ruby");
}
