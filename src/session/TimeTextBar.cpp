/*
 * Adds up frame times while running and writes the whole seconds, fraction dropped, to the text on
 * each update, stopped or not.
 */
#include "session/TimeTextBar.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

void TimeTextBar::start() {
    if (!text) text = gameObject()->getComponent<platform::UIText>();
    StartRun();
}

void TimeTextBar::StartRun() {
    time = 0;
    _isRunning = true;
}

void TimeTextBar::update() {
    if (_isRunning) time += platform::Time::deltaTime();
    if (text) text->text = std::to_string(GetTime());
}
