#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// Orthographic 2D camera: looks at its object's position; `orthographicSize` is the half-height
// of the visible area in world units. Viewport coordinates are 0..1 from the lower-left corner;
// screen coordinates are pixels from the lower-left corner.
class Camera : public Component {
public:
    float orthographicSize = 160.0f;
    Color background{30, 30, 40, 255};

    static Camera* main();  // the camera of the active scene marked main (the first created)
    void awake() override;
    void onDestroy() override;

    float aspect() const;   // screen width / height
    Vector2 screenSize() const;
    Vector3 worldToViewport(Vector3 world) const;
    Vector3 viewportToWorld(Vector3 viewport) const;
    Vector3 worldToScreen(Vector3 world) const;
    Vector3 screenToWorld(Vector3 screen) const;
};

}  // namespace platform
