/*
 * Reads and writes the chosen picture set under one store key.
 */
#include "common/PictureSet.h"

#include "platform/Storage.h"

int PictureSet::inUse() {
    return platform::Storage::getInt(kStoreKey, kDefault);
}

void PictureSet::use(int pack) {
    platform::Storage::setInt(kStoreKey, pack);
}
