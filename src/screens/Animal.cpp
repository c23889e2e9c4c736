/*
 * Ages a creature each frame that no panel covers it, and uses that age to time both its picture
 * and its end.
 */
#include "screens/Animal.h"

#include "platform/Decorations.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/UI.h"

void Animal::update() {
    if (platform::ScreenCover::hides(gameObject())) return;  // its walk waits beneath a panel
    if (!picture.empty() && time >= setOff) {
        if (auto* img = gameObject()->getComponent<platform::UIImage>())
            if (platform::SpritePtr s = platform::Resources::sprite(picture)) img->sprite = s;
        // Cleared even if no sprite was found, so the load is tried only once.
        picture.clear();
    }
    time += platform::Decorations::step(platform::Time::deltaTime());  // it walks as a decoration
    if (time > TimeLive) platform::GameObject::destroy(gameObject());
}
