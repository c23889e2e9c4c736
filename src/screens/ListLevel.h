#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
class RectTransform;
class ScrollList;
}  // namespace platform

class Level;

// Builds the level list of the normal mode once, when the screen is entered: a horizontally
// scrolling list of level buttons in two rows (odd levels on top), locked levels grey with a
// lock, the list scrolled near the newest open level. May show the rating prompt once per run.
class ListLevel : public platform::Component {
  public:
    static inline int32_t CurrentLevel = 1;  // the level last tapped
    static inline int32_t level_lock = 2;    // "level_lock" as read by the last build

    // The template cell: its anchored position is level 1's, its size that of every button.
    platform::RectTransform* DEFAULT_POSITON = nullptr;
    platform::RectTransform* panel = nullptr;  // the scroll content, resized to fit
    std::string levelTemplate = "Prefab/Level";
    platform::GameObject* templateObject = nullptr;  // a template instance in the layout, hidden
    platform::ScrollList* scrollRect = nullptr;

    static constexpr float kColumnGap = 20.0f;
    static constexpr float kRowGap = 50.0f;

    void start() override;
    void build();

    // Width of the content for n levels with cells of width w.
    static float contentWidth(int32_t n, float w);
    // Position of level i's button given level 1's position and the cell size.
    static platform::Vector2 positionOf(int32_t i, platform::Vector2 first, float w, float h);
    // Horizontal scroll position that shows the newest open level.
    static float scrollFor(int32_t levelLock, int32_t n);

    bool built() const { return built_; }

  private:
    bool built_ = false;
};
