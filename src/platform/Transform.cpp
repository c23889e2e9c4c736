/*
 * Composes positions, rotations and scales through a chain of parent transforms. A point travels
 * outward one parent at a time through toParent, and comes back through fromParent, which undoes
 * the same steps. Nothing is cached, so each call walks the chain and sees the local values as
 * they stand.
 */
#include "platform/Transform.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Local point -> parent space: scale, rotate about z, translate.
Vector3 toParent(const Transform& t, Vector3 p) {
    const float sx = p.x * t.localScale.x, sy = p.y * t.localScale.y;
    const float a = t.localRotation * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    return {sx * c - sy * s + t.localPosition.x, sx * s + sy * c + t.localPosition.y,
            p.z * t.localScale.z + t.localPosition.z};
}

float safeDiv(float v, float d) {
    return d == 0.0f ? 0.0f : v / d;
}

// Parent-space point -> local space (inverse of toParent; a zero scale axis maps to 0).
Vector3 fromParent(const Transform& t, Vector3 p) {
    const float dx = p.x - t.localPosition.x, dy = p.y - t.localPosition.y;
    const float a = -t.localRotation * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    return {safeDiv(dx * c - dy * s, t.localScale.x), safeDiv(dx * s + dy * c, t.localScale.y),
            safeDiv(p.z - t.localPosition.z, t.localScale.z)};
}
}  // namespace

Vector3 Transform::localToWorld(Vector3 p) const {
    Vector3 out = toParent(*this, p);
    for (const Transform* t = parent_; t; t = t->parent_)
        out = toParent(*t, out);
    return out;
}

Vector3 Transform::worldToLocal(Vector3 p) const {
    const Transform* parent = parent_;
    // The recursion undoes the outermost parent first, so this object's own step has to come last.
    const Vector3 inParent = parent ? parent->worldToLocal(p) : p;
    return fromParent(*this, inParent);
}

Vector3 Transform::position() const {
    const Transform* parent = parent_;
    return parent ? parent->localToWorld(localPosition) : localPosition;
}

void Transform::setPosition(Vector3 world) {
    const Transform* parent = parent_;
    localPosition = parent ? parent->worldToLocal(world) : world;
}

float Transform::rotation() const {
    float r = localRotation;
    for (const Transform* t = parent_; t; t = t->parent_)
        r += t->localRotation;
    return r;
}

// Multiplies axis by axis and leaves rotation out. A child turned 90 degrees under a parent scaled
// (2, 1, 1) still reports its x doubled, although its x axis then runs along the parent's unscaled
// y.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent_; t; t = t->parent_) {
        s.x *= t->localScale.x;
        s.y *= t->localScale.y;
        s.z *= t->localScale.z;
    }
    return s;
}

}  // namespace platform
