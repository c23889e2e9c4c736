/*
 * Slides a bar between two marker heights with a tween instead of activating and deactivating a
 * backdrop as the base class does.
 */
#include "screens/SettingBar.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;

void SettingBar::awake() {
    rect = ui::rect(gameObject());
}

void SettingBar::toogle() {
    const bool wasOpen = isOpen;
    isOpen = !isOpen;
    if (wasOpen)
        hidePopup();
    else
        showPopup();
}

void SettingBar::showPopup() {
    show = true;
    if (showPos) slideTo(showPos->anchoredPosition.y);
}

void SettingBar::hidePopup() {
    show = false;
    if (hidePos) slideTo(hidePos->anchoredPosition.y);
}

void SettingBar::slideTo(float y) {
    if (!rect) rect = ui::rect(gameObject());
    GameObject* self = gameObject();
    // Two slides at once would both write the position; the new one starts from wherever the old
    // one stopped.
    Tweens::kill(self);
    const Vector2 from = rect->anchoredPosition;
    Tweens::value(
        0.0f, 1.0f, kSlideTime,
        [this, from, y](float t) {
            // Sliding from 100 to 20, t = 0.5 gives 60.
            MoveGuiElement({from.x, from.y + (y - from.y) * t});
        },
        self);
}

void SettingBar::MoveGuiElement(Vector2 position) {
    if (!rect) rect = ui::rect(gameObject());
    rect->anchoredPosition = position;
}
