/*
 * Changes an orthographic camera's half-height and shifts its position by the matching share. The
 * immediate zoom does this in one call; the timed one only stores its parameters, and update
 * applies a slice per frame until the time is used up. awake must run first, since it finds the
 * camera and records the view that resetCamera restores.
 */
#include "board/CameraController.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using platform::Vector3;

void CameraController::awake() {
    _camera = gameObject()->getComponent<platform::Camera>();
    if (_camera) defaultOrthographicSize = _camera->orthographicSize;
    defaultPosition = transform().localPosition;
}

void CameraController::clampSize() {
    if (_camera) _camera->orthographicSize = std::clamp(_camera->orthographicSize, minZoom, maxZoom);
}

void CameraController::ZoomOrthoCamera(Vector3 t, float zoomAmount) {
    if (!_camera) return;
    const float s = _camera->orthographicSize;
    if (s != 0) {
        Vector3& p = transform().localPosition;
        // At size 160 an amount of 40 gives 0.25: a point 100 away ends up 75 away at size 120,
        // the same fraction of the view.
        const float k = zoomAmount / s;
        p.x += (t.x - p.x) * k;
        p.y += (t.y - p.y) * k;
    }
    _camera->orthographicSize = s - zoomAmount;
    clampSize();
}

void CameraController::ZoomOrthoCamera(Vector3 t, float zoomAmount, float duration) {
    zoomTowards = t;
    amount = zoomAmount;
    time = duration;
    currentTime = 0;
    isZoom = true;
}

void CameraController::update() {
    if (!isZoom || !_camera) return;
    const float dt = platform::Time::deltaTime();
    currentTime += dt;
    // The frame that reaches the duration adds no slice, so the total falls a little short of
    // amount, and a duration of 0 zooms nothing.
    if (time > currentTime) {
        const float s = _camera->orthographicSize;
        if (s != 0) {
            Vector3& p = transform().localPosition;
            const float k = (amount / s) * dt / time;
            p.x += (zoomTowards.x - p.x) * k;
            p.y += (zoomTowards.y - p.y) * k;
        }
        _camera->orthographicSize = s - amount * dt / time;
        clampSize();
    } else {
        currentTime = 0;
        isZoom = false;
    }
}

void CameraController::resetCamera() {
    isZoom = false;
    currentTime = 0;
    if (_camera) _camera->orthographicSize = defaultOrthographicSize;
    transform().localPosition = defaultPosition;
}
