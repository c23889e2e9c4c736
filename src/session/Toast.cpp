/*
 * Builds a toast's plate and label and animates one message at a time on it. showToast sizes the
 * plate, places it at the start height and runs a tween tied to the toast's object; the tween's
 * end hides the object and reports through onHidden. The toast must already sit in its container,
 * because the width is taken from the parent.
 */
#include "session/Toast.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "platform/UILayout.h"

using namespace platform;

namespace {
constexpr float kWidth = 760.0f;
constexpr float kLineHeight = 34.0f;
constexpr float kSideRoom = 12.0f;  // between the plate and the edges of a narrow screen

// The plate's width: its own, or the width of the toasts' area less a margin on a screen narrower
// than that (a portrait phone).
float plateWidth(const GameObject& toast) {
    const float room = uilayout::parentRectOf(toast).w - 2 * kSideRoom;
    // A parent 400 wide gives 400 - 24 = 376; a parent without a usable width falls back to the
    // full 760.
    return room > 0 ? std::min(kWidth, room) : kWidth;
}
}  // namespace

void Toast::awake() {
    rect = ui::rect(gameObject());
    if (GameObject* t = gameObject()->findChild("Text")) text = t->getComponent<UIText>();
}

void Toast::showToast(const std::string& info, float time) {
    infoText = info;
    GameObject* self = gameObject();
    // Ends the run of the previous message, whose completion would otherwise hide the new one
    // early.
    Tweens::kill(self);
    if (!rect) rect = ui::rect(self);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0, kStartY};
    // Counts line breaks only, so "a\nb" gives two lines and a height of 96. Lines made by
    // wrapping add no height.
    const auto lines = static_cast<float>(std::count(info.begin(), info.end(), '\n') + 1);
    rect->sizeDelta = {plateWidth(*self), 28.0f + kLineHeight * lines};
    if (text) {
        text->text = info;
        text->outline = outline;
    }
    self->setAsLastSibling();
    RectTransform* r = rect;
    Tweens::value(
        0.0f, 1.0f, time,
        [r](float t) {
            r->anchoredPosition = {0, kStartY + (kEndY - kStartY) * t};
        },
        self)
        .setEase(Ease::OutQuart)
        .onComplete([this] { OnComplete(); });
}

void Toast::OnComplete() {
    // Hidden before onHidden runs, since that call hands the toast back for reuse.
    gameObject()->setActive(false);
    if (onHidden) onHidden();
}

GameObject* Toast::create(GameObject* parent) {
    GameObject* o = GameObject::create("Toast", parent);
    RectTransform* r = ui::rect(o);
    r->setAnchor({0.5f, 0.5f}, {0, kStartY}, {kWidth, 28.0f + kLineHeight});
    auto* plate = o->addComponent<UIImage>();
    plate->sprite = Resources::sprite("Toast");
    plate->sliceBorder = 44;
    plate->color = plate->sprite ? Color{255, 255, 255, 235} : Color{24, 20, 48, 225};
    plate->raycastTarget = false;
    GameObject* t = ui::text(o, "Text", "", 26, Color::white());
    ui::rect(t)->stretch(16, 6, 16, 6);
    auto* label = t->getComponent<UIText>();
    label->outline = true;
    label->wrap = true;
    o->addComponent<Toast>();
    return o;
}

void Toast::registerTemplate() {
    if (Resources::hasTemplate(kTemplate)) return;
    Resources::registerTemplate(kTemplate, [](GameObject* parent) { return create(parent); });
}
