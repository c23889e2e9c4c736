#include "screens/Animal.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void Animal::update() {
    time += platform::Time::deltaTime();
    if (time > TimeLive) platform::GameObject::destroy(gameObject());
}
