#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
}

// The menu parade: when the menu is created, 30 creatures set off two seconds apart along the
// path "MainPath" laid out in the menu scene, each over `timeLive` seconds, and each is gone when
// its walk ends.
class MainSceneUI : public platform::Component {
  public:
    // Template of one parading creature: an interface picture with an Animal.
    std::string prefab_piece = "Prefab/Mochi";
    static inline float timeLive = 30.0f;
    static constexpr int kCreatures = 30;
    static constexpr int kPictures = 30;  // pictures "Images/item/item0" .. "item29"
    static inline const std::string kPathName = "MainPath";

    // The path object; found by name when not set. Its children, in order, are the path's points
    // (their local positions, in this object's space).
    platform::GameObject* path = nullptr;

    void start() override;

    // The creature picture for a uniform draw in [0, 1].
    static std::string pictureFor(float draw);
    static std::vector<platform::Vector3> pathPoints(const platform::GameObject* pathObject);
    // Registers the creature template.
    static void registerTemplate();
};
