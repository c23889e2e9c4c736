#pragma once

#include <cstdint>

#include "level/Vec2.h"

// Where the board of the play screen stands on it: the cell size, the centre of the first tile,
// whether the board is turned, the size of the visible screen, and the turn of a screen point
// into a cell. One board is on screen at a time, so this is class-wide: the board (`Map`) sets it
// when it lays its cells out, and what is drawn on the board (its tiles, the connection line, the
// tutorial's pointer) reads it.
//
// Rows run up the screen and columns across it; a tall screen gets larger tiles with the board
// TURNED a quarter clockwise (columns down the screen from the top, rows across from the left).
// The always-empty ring is narrower than a cell: its centres stand RING_STEP from the centres of
// the tiles beside it, so a line round the edge runs just outside the tiles.
class BoardGeometry {
  public:
    static inline bool TURNED = false;
    static inline float MIN_X = 0;          // x of the centre of grid column 1 (turned: of row 1)
    static inline float MIN_Y = 0;          // y of the centre of grid row 1 (turned: of column 1)
    static inline float CELL_WIDTH = 28;    // cell width
    static inline float CELL_HEIGHT = 28;   // cell height (equal to CELL_WIDTH after a layout)
    static inline float RING_STEP = 28;     // from an edge tile's centre to the ring cell's centre
    static inline int32_t MAP_HEIGHT = 28;  // visible screen height
    static inline int32_t MAP_WIDTH = 28;   // visible screen width
    static inline int32_t ROWS = 10;        // grid rows of the board laid out, ring included
    // The width of the ring's band, in cells (its middle is where a line round the edge runs).
    static constexpr float kRingBand = 0.4f;
    // World units the screen's height spans for the turn of a touch into a cell.
    static constexpr float kTouchScreenHeight = 320.0f;

    // The visible screen of a camera of this half height and aspect: MAP_WIDTH and MAP_HEIGHT.
    static void setScreen(float halfHeight, float aspect);
    // The cell under a pointer position in screen pixels (lower-left origin) on a screen of this
    // size, the camera at the world origin; (-1, -1) before a layout or on an empty screen.
    static Vec2 cellFromTouch(float px, float py, int32_t screenWidth, int32_t screenHeight);
};
