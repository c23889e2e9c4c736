/*
 * Keeps the lit flag and swaps the picture if an image exists.
 */
#include "screens/Star.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

void Star::setActive(bool lit) {
    lit_ = lit;
    if (auto* img = gameObject()->getComponent<platform::UIImage>()) img->sprite = lit ? on : off;
}
