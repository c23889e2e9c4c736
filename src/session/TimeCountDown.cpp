/*
 * Counts real time down and rewrites its text at most once per interval. StartRun sets the time
 * and the reference moment, update subtracts what has passed since then, and the callback comes on
 * the update after the time has dropped below zero.
 */
#include "session/TimeCountDown.h"

#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "common/CommonFunction.h"

void TimeCountDown::start() {
    if (!text) text = gameObject()->getComponent<platform::UIText>();
    if (time > 0) StartRun(time, nullptr);
}

void TimeCountDown::StartRun(float cdTime, std::function<void(bool)> cb) {
    time = cdTime;
    _isRunning = true;
    lastInterval = static_cast<float>(platform::Time::realtimeSinceStartup());
    refresh();
    callback = std::move(cb);
}

void TimeCountDown::setText(const std::string& content) {
    if (text) text->text = content;
}

std::string TimeCountDown::display() const {
    // The cast cuts toward zero, so 2.9 shows as 2 and -0.003 as 0.
    const int32_t whole = static_cast<int32_t>(time);
    return prefixTxt + (isTimeFormat ? CommonFunction::getTimeFromSecond(whole) : std::to_string(whole)) +
           endTxt;
}

void TimeCountDown::refresh() {
    if (text) text->text = display();
}

void TimeCountDown::update() {
    if (!_isRunning) return;
    if (time < 0) {
        _isRunning = false;
        if (callback) callback(true);
        return;
    }
    const float now = static_cast<float>(platform::Time::realtimeSinceStartup());
    if (now > lastInterval + updateInterval) {
        // Subtracts the time really passed, not the nominal interval, so late frames don't slow
        // the countdown.
        time -= now - lastInterval;
        refresh();
        lastInterval = now;
    }
    // The next refresh is a scheduled change for a loop at rest.
    platform::FrameLoop::requestFrameAt(static_cast<double>(lastInterval) + updateInterval + 0.001);
}
