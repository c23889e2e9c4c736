#pragma once
#include <memory>
#include <string>

namespace platform {

// A picture loaded by name. Width and height are in world units (1 pixel = 1 unit at
// pixelsPerUnit 1). The texture itself belongs to the renderer.
struct Sprite {
    std::string name;
    std::string path;     // path under resources/
    int pixelWidth = 0, pixelHeight = 0;
    float pixelsPerUnit = 1.0f;
    void* texture = nullptr;  // renderer-owned handle; null when headless without a renderer
    bool decodeDeferred = false;  // noted while decoding was deferred: decoded when first drawn
    float width() const { return pixelWidth / pixelsPerUnit; }
    float height() const { return pixelHeight / pixelsPerUnit; }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
