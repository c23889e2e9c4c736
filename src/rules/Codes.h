#pragma once

#include <cstdint>

namespace rules {

// The codes of a board cell and of its ice layer.
inline constexpr int32_t kEmpty = -1;
inline constexpr int32_t kStone = 99;  // a fixed stone: never moves, never taken
inline constexpr int32_t kCrate = 98;  // a moving stone: slides with the movement rules, never taken
inline constexpr int32_t kIce = 97;    // the ice layer's mark of an iced cell
inline constexpr int32_t kTileKinds = 36;  // tile kinds 0 .. 35

// The directions of a movement rule.
inline constexpr int32_t kLeft = 1;   // toward the smaller column
inline constexpr int32_t kRight = 2;  // toward the larger column
inline constexpr int32_t kUp = 3;     // toward the larger row
inline constexpr int32_t kDown = 4;   // toward the smaller row

// The kinds of spawner.
inline constexpr int32_t kSpawnFreezes = 1;  // the only kind whose clock does anything

// A code that is a tile: neither empty nor a stone nor a crate.
constexpr bool isTile(int32_t code) { return code != kEmpty && code != kStone && code != kCrate; }

}  // namespace rules
