#pragma once

namespace platform {

class Transform;

// What a component asks of the object it is attached to (a GameObject): its transform, and
// whether it and all its parents are active.
class ComponentHost {
public:
    virtual Transform& hostTransform() = 0;
    virtual bool activeInHierarchy() const = 0;

protected:
    ~ComponentHost() = default;
};

}  // namespace platform
