/*
 * Compares the screen size with the last one seen and reports a difference through onChange.
 */
#include "platform/ScreenShapeWatch.h"

#include "platform/FrameLoop.h"
#include "platform/Input.h"

namespace platform {

void ScreenShapeWatch::awake() {
    width_ = Input::screenWidth();
    height_ = Input::screenHeight();
}

void ScreenShapeWatch::update() {
    check();
}

void ScreenShapeWatch::check() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    if (w == width_ && h == height_) return;
    // Stored before the callback, so a check() made from onChange finds no difference.
    width_ = w;
    height_ = h;
    if (onChange) onChange();
    FrameLoop::requestFrame();  // the new layout's picture
}

}  // namespace platform
