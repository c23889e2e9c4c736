#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {

// Draws a picture in world space, centred on its object, scaled by the object's world scale.
// Higher sortingOrder draws on top; equal orders draw in creation order.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    // A missing picture draws a visible placeholder (magenta checker) of this size.
    float placeholderSize = 32.0f;
    // Creation order: the drawing order among renderers of equal sortingOrder.
    const uint64_t creationIndex = nextCreationIndex();

private:
    static uint64_t nextCreationIndex() {
        static uint64_t counter = 0;
        return ++counter;
    }
};

}  // namespace platform
