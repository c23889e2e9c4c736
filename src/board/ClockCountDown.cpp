/*
 * Builds a small clock widget and times one run at a time. start stores the callback and places
 * the frame over its target, update advances the fill and the hand, and end hides the frame and
 * calls back. A stored callback is what marks a run as active, so update does nothing without one.
 * startAt is the resuming form and has to be run as a coroutine.
 */
#include "board/ClockCountDown.h"

#include <algorithm>
#include <cmath>

#include "board/PlayClockHold.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"

using platform::GameObject;
using platform::RectTransform;
using platform::UIImage;

ClockCountDown* ClockCountDown::create(GameObject* parent) {
    GameObject* frame = GameObject::create("ClockCountDown", parent);
    auto* rt = frame->addComponent<RectTransform>();
    rt->setAnchor({0.5f, 0.5f}, kOffScreen, {40, 40});

    GameObject* face = platform::ui::image(frame, "Clock", "clock_face");
    platform::ui::rect(face)->stretch();
    // None of the clock's pictures is a pointer target, so the badge does not take presses meant
    // for the tile under it.
    face->getComponent<UIImage>()->raycastTarget = false;

    GameObject* fill = platform::ui::image(frame, "Time", "clock_fill");
    platform::ui::rect(fill)->stretch();
    auto* fillImage = fill->getComponent<UIImage>();
    fillImage->fill = UIImage::Fill::Radial360;
    fillImage->fillAmount = 0;
    fillImage->raycastTarget = false;

    GameObject* hand = platform::ui::image(frame, "Direction", "clock_hand");
    platform::ui::rect(hand)->stretch();
    hand->getComponent<UIImage>()->raycastTarget = false;

    auto* c = frame->addComponent<ClockCountDown>();
    c->position = rt;
    c->clock = platform::ui::rect(face);
    c->time = fillImage;
    c->direction = &hand->transform;
    return c;
}

void ClockCountDown::awake() {
    if (!position) position = gameObject()->getComponent<RectTransform>();
}

void ClockCountDown::placeOver(const Vec2& cell) {
    if (!position || !panelCentreOf) return;
    const std::optional<platform::Vector2> centre = panelCentreOf(cell);
    if (!centre) return;
    // One cell on the panel: the distance between the centres of two neighbouring cells. The clock
    // is a badge in the cell's upper right part, so the tile it threatens stays recognisable.
    const platform::Vector2 a = panelCentreOf(Vec2(cell.R, 0)).value_or(platform::Vector2{});
    const platform::Vector2 b = panelCentreOf(Vec2(cell.R, 1)).value_or(platform::Vector2{});
    const float cellSize = std::fabs(b.x - a.x);
    // For a cell 50 units wide the centre moves 9.5 right and up, and the frame becomes 31 wide.
    position->anchoredPosition = {centre->x + kBadgeOffset * cellSize, centre->y + kBadgeOffset * cellSize};
    if (cellSize > 0) position->sizeDelta = {kBadgeSize * cellSize, kBadgeSize * cellSize};
    transform().localScale = {1, 1, 1};
}

// Replaces an unfinished run, whose callback is then dropped uncalled. isRunning is left alone, so
// a paused clock stays paused, and without a target the frame stays where it is.
void ClockCountDown::start(float runTime, const std::optional<Vec2>& target, std::function<void(bool)> cb) {
    callback = std::move(cb);
    totalTime = runTime;
    currentTime = 0;
    if (time) time->fillAmount = 0;
    if (direction) direction->localRotation = 0;
    if (target) {
        placeOver(*target);
        pos = *target;
    }
}

platform::Routine ClockCountDown::startAt(float elapsed, float runTime, std::optional<Vec2> target,
                                          std::function<void(bool)> cb) {
    co_await platform::nextFrame();
    start(runTime, target, std::move(cb));
    // Has to follow start, which zeroes the elapsed time.
    currentTime = elapsed;
}

void ClockCountDown::hide() {
    if (position) position->anchoredPosition = kOffScreen;
}

bool ClockCountDown::isShown() const {
    return position && !(position->anchoredPosition == kOffScreen);
}

void ClockCountDown::end() {
    // The callback is taken out and the clock hidden before the call, so a run started from inside
    // it keeps its own callback and place.
    auto cb = std::move(callback);
    callback = nullptr;
    hide();
    if (cb) cb(false);
}

void ClockCountDown::update() {
    if (!callback || !isRunning || PlayClockHold::held()) return;
    currentTime += platform::Time::deltaTime();
    // A run of 8 at time 2 gives 0.25 and a hand turn of -90; a zero-length run counts as full
    // instead of dividing by zero.
    const float fill = totalTime > 0 ? std::clamp(currentTime / totalTime, 0.0f, 1.0f) : 1.0f;
    if (time) time->fillAmount = fill;
    if (currentTime > totalTime) end();
    // One clockwise turn per run (rotation is counter-clockwise positive).
    if (direction) direction->localRotation = fill * -360.0f;
    if (isRunning) platform::FrameLoop::requestFrame();  // the hand turns continuously
}
