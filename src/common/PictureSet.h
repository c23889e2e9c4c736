#pragma once

#include <string>

// The tile picture set the player uses, kept in the store (`Save::usePack` and `Save::getUsedPack`
// are the session's names for it). The tiles read it when they draw themselves.
class PictureSet {
  public:
    static inline const std::string kStoreKey = "pack_use";
    // What a store without the key holds: the pack id of the default set.
    static constexpr int kDefault = 100;

    // The stored pack id (any whole number; the tiles take it modulo the three sets).
    static int inUse();
    // Stores the pack id; it reaches the disk with the next persist.
    static void use(int pack);
};
