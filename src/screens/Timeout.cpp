/*
 * Adds up frame times and destroys its object at TIME_OUT.
 */
#include "screens/Timeout.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void Timeout::update() {
    elapsed_ += platform::Time::deltaTime();
    if (elapsed_ >= TIME_OUT) platform::GameObject::destroy(gameObject());
}
