#pragma once

#include <string>

// The shop's picture names (resources/manifest.json).
class SpriteResource {
  public:
    std::string item_hint = "item_hint";
    std::string item_random = "item_random";
    std::string item_energy = "item_energy";
    std::string item_undo = "item_undo";
    std::string ui_default_piece = "ui_default_piece";
    std::string ui_default_fruit = "ui_default_fruit";
    std::string ui_default_monster = "ui_default_monster";
    std::string coin_icon_small = "coin_icon_small";
    std::string coin_icon_normal = "coin_icon_normal";
    std::string coin_icon_big = "coin_icon_big";
    std::string coin_icon = "coin_icon";
    std::string icon_remove_ads = "icon_remove_ads";

    // The picture of a built-in tile picture set (0, 1, 2); the first set's for any other.
    const std::string& pictureSet(int set) const;

    static const SpriteResource& shared();
};
