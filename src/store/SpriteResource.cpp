/*
 * Maps a picture set's number to its picture name and shares one constant instance, created at
 * first use.
 */
#include "store/SpriteResource.h"

#include "common/Const.h"

const std::string& SpriteResource::pictureSet(int set) const {
    if (set == Const::UI_DEFAULT_KAWAI) return ui_default_fruit;
    if (set == Const::UI_DEFAULT_FAKE) return ui_default_monster;
    return ui_default_piece;
}

const SpriteResource& SpriteResource::shared() {
    static const SpriteResource resource;
    return resource;
}
