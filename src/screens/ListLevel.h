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
// scrolling list of level buttons in `rows` rows (levels run down each column), locked levels grey
// with a lock, the list scrolled near the newest open level with its first column whole. May show the rating prompt once per run.
class ListLevel : public platform::Component {
  public:
    static inline int32_t level_lock = 2;    // "level_lock" as read by the last build

    // The template cell: its anchored position is level 1's, its size that of every button.
    platform::RectTransform* DEFAULT_POSITON = nullptr;
    platform::RectTransform* panel = nullptr;  // the scroll content, resized to fit
    std::string levelTemplate = "Prefab/Level";
    platform::GameObject* templateObject = nullptr;  // a template instance in the layout, hidden
    platform::ScrollList* scrollRect = nullptr;

    int32_t rows = 2;  // levels per column (a tall screen has more)

    static constexpr float kColumnGap = 20.0f;
    static constexpr float kRowGap = 50.0f;

    void start() override;
    void build();

    // Width of the content for n levels with cells of width w, `rows` levels per column.
    static float contentWidth(int32_t n, float w, int32_t rows = 2);
    // Position of level i's button given level 1's position and the cell size (levels go down
    // each column, then on to the next column).
    static platform::Vector2 positionOf(int32_t i, platform::Vector2 first, float w, float h, int32_t rows = 2);
    // Horizontal scroll position that shows the newest open level.
    static float scrollFor(int32_t levelLock, int32_t n);
    // That position moved back to the nearest column start, so the first column shown is whole;
    // `overflow` is how far the content reaches past the view.
    static float columnAlignedScroll(int32_t levelLock, int32_t n, float w, float overflow);

    bool built() const { return built_; }

  private:
    bool built_ = false;
};
