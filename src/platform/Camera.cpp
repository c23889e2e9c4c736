/*
 * Converts points between world, viewport and screen space and keeps the list from which the main
 * camera is chosen. Screen conversions go through viewport coordinates, so the projection itself
 * is in worldToViewport() and its inverse.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Transform.h"

namespace platform {
namespace {
// Cameras in creation order; the first active one is the main camera.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::awake() {
    cameras().push_back(this);
}

void Camera::onDestroy() {
    auto& list = cameras();
    // The list holds raw pointers, so a camera must leave it before it is gone; main()
    // dereferences them.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    for (Camera* c : cameras())
        if (c->gameObject() && !c->gameObject()->isDestroyed() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

Vector2 Camera::screenSize() const {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    // Sizes of zero or less become 1, so the divisions by width and height stay defined.
    return {static_cast<float>(w > 0 ? w : 1), static_cast<float>(h > 0 ? h : 1)};
}

float Camera::aspect() const {
    const Vector2 s = screenSize();
    return s.x / s.y;
}

Vector3 Camera::worldToViewport(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // A zero size would divide by zero; such points map to the centre.
    if (halfH == 0.0f) return {0.5f, 0.5f, world.z - eye.z};
    // With size 160 and aspect 2, halfW is 320, so a point 160 right of the eye gets x = 160 / 640
    // + 0.5 = 0.75.
    return {(world.x - eye.x) / (2.0f * halfW) + 0.5f, (world.y - eye.y) / (2.0f * halfH) + 0.5f,
            world.z - eye.z};
}

Vector3 Camera::viewportToWorld(Vector3 viewport) const {
    const Vector3 eye = transform().position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // Here z is a distance from the eye, matching what worldToViewport() returns.
    return {eye.x + (viewport.x - 0.5f) * 2.0f * halfW, eye.y + (viewport.y - 0.5f) * 2.0f * halfH,
            eye.z + viewport.z};
}

Vector3 Camera::worldToScreen(Vector3 world) const {
    const Vector3 v = worldToViewport(world);
    const Vector2 s = screenSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vector3 Camera::screenToWorld(Vector3 screen) const {
    const Vector2 s = screenSize();
    return viewportToWorld({screen.x / s.x, screen.y / s.y, screen.z});
}

}  // namespace platform
