#pragma once
#include "platform/Math.h"

namespace platform {

class GameObject;

// Position, rotation about z (degrees) and scale of an object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Vector3 localPosition;
    float localRotation = 0;  // degrees about z, counter-clockwise
    Vector3 localScale{1, 1, 1};

    // World-space values, composed through the parents (rotation and scale included).
    Vector3 position() const;
    void setPosition(Vector3 world);
    float rotation() const;
    Vector3 lossyScale() const;
    // Maps a point from this object's local space to world space and back.
    Vector3 localToWorld(Vector3 p) const;
    Vector3 worldToLocal(Vector3 p) const;

    GameObject* gameObject() const { return owner_; }

private:
    friend class GameObject;  // keeps parent_ the transform of the object's parent
    GameObject* owner_;
    const Transform* parent_ = nullptr;
};

}  // namespace platform
