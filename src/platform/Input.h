#pragma once
#include <string>

#include "platform/Math.h"

namespace platform {

// Per-frame input state. Pointer positions are screen pixels from the LOWER-left corner.
class Input {
public:
    static bool pointerDown();   // the primary pointer went down this frame
    static bool pointerUp();     // it went up this frame
    static bool pointerHeld();
    static Vector2 pointerPosition();
    static Vector2 pointerDelta();  // movement since the last frame, in pixels
    static float scrollDelta();     // mouse wheel this frame (positive = up)
    static int screenWidth();
    static int screenHeight();
    // Screen pixels per window point: the window's size is in points (CSS pixels on the web), the
    // drawing surface may have more pixels (devicePixelRatio, a high-density desktop).
    static float pixelsPerPoint();
    // A key went down this frame. Names are lowercase: "a".."z", "0".."9", "escape", "return",
    // "backspace", "space", "left", "right", "up", "down".
    static bool keyDown(const std::string& key);
    static bool anyKeyDown();    // some key went down this frame
    static bool backKeyDown();   // escape on desktop, back on phones
    // Text typed this frame (UTF-8), for text inputs.
    static const std::string& textInput();
    // True when the interface (a button, scroll list or panel that blocks) took this frame's press,
    // so world-space handlers should ignore it.
    static bool pointerOverUI();
    // Anything arrived this frame (a press, release, move, key, text or scroll) or the pointer is held.
    static bool active();

    // Engine / scripting side.
    static void beginFrame();  // clears per-frame flags
    static void setScreenSize(int w, int h);
    static void setPixelsPerPoint(float ratio);  // kept >= 0.1; 1 when unknown
    static void injectPointerDown(Vector2 pos);
    static void injectPointerUp(Vector2 pos);
    static void injectPointerMove(Vector2 pos);
    static void injectKeyDown(const std::string& key);
    static void injectText(const std::string& utf8);
    static void injectScroll(float delta);
    static void setPointerOverUI(bool over);
    // Forgets everything, the held pointer and its position included (tests); the screen keeps its
    // size and has one pixel per point.
    static void resetForTests();
};

}  // namespace platform
