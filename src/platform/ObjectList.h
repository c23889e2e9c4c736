#pragma once
#include <memory>
#include <vector>

namespace platform {

class GameObject;

// An object owned by its parent or by its scene. The pointer carries the function that deletes the
// object, so a scene can let its roots go where GameObject is only named.
using ObjectPtr = std::unique_ptr<GameObject, void (*)(GameObject*)>;
using ObjectList = std::vector<ObjectPtr>;

}  // namespace platform
