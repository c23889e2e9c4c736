/*
 * Adds an elliptical offset to the starting position; nothing moves until start() has set trans.
 */
#include "screens/TurnAroundUI.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

void TurnAroundUI::start() {
    trans = platform::ui::rect(gameObject());
    def = trans->anchoredPosition;
}

void TurnAroundUI::update() {
    if (!trans) return;
    // An angle in radians: speed 3 takes about 2.1 seconds per turn.
    timeCounter += platform::Time::deltaTime() * speed;
    trans->anchoredPosition = {def.x + std::cos(timeCounter) * width, def.y + std::sin(timeCounter) * height};
}
