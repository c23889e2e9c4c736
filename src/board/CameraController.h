#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class Camera;
}

// Zooms the board camera toward a world point, at once or over a time, within
// [minZoom, maxZoom] of half-height, and puts it back where it was when it was created.
// The camera moves toward the point in proportion to the zoom, so the point keeps its place on
// the screen while the view closes in on it.
class CameraController : public platform::Component {
  public:
    platform::Camera* _camera = nullptr;
    float minZoom = 1.0f;
    float maxZoom = 200.0f;
    float defaultOrthographicSize = 160.0f;
    platform::Vector3 defaultPosition;

    // The running animated zoom.
    bool isZoom = false;
    platform::Vector3 zoomTowards;
    float amount = 0;
    float time = 0;
    float currentTime = 0;

    void awake() override;
    void update() override;

    // Immediate zoom by `amount` world units of half-height toward `zoomTowards`.
    void ZoomOrthoCamera(platform::Vector3 zoomTowards, float amount);
    // Animated zoom: about `amount` of half-height over `time` seconds.
    void ZoomOrthoCamera(platform::Vector3 zoomTowards, float amount, float time);
    void resetCamera();

  private:
    void clampSize();
};
