#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/Vec2.h"
#include "rules/BoardGrid.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
}

// Shows the connection line of a taken pair for a moment: one line piece on every cell the line
// crosses between the two tiles (straight, or one of four corners, chosen by the line's direction
// in that cell) and a burst on each of the two tiles. Every piece removes itself after `timeLive`.
// Lives on the board's own object.
class PathSystem : public platform::Component {
  public:
    enum class PathType : int32_t {
        short_v = 0,
        short_h = 1,
        long_v = 2,
        long_h = 3,
        left_down = 4,
        left_up = 5,
        right_down = 6,
        right_up = 7,
    };

    float scaleByItem = 2.1f;                    // factor applied to each line piece's scale
    float timeLive;                              // lifetime of every piece and burst, seconds
    platform::GameObject* map = nullptr;         // the board's object; pieces become its children
    // The centres of the board's cells (its POS), which the board sets; unset, nothing is drawn.
    const BoardGrid<platform::Vector3>* cellCentres = nullptr;
    std::vector<platform::GameObject*> listObj;  // debug: tile pieces drawn by the p key

    // Drawing orders: above every tile and above the ice overlays.
    static constexpr int kLineOrder = 1100;
    static constexpr int kBurstOrder = 1200;

    PathSystem();

    void awake() override;
    void update() override;

    // Shows the line through the ordered cells (first and last are the two tiles).
    void draw(const std::vector<Vec2>& list, bool isEnemy);
    // One line piece of kind `type` at world position `pos`.
    platform::GameObject* drawPath(platform::Vector3 pos, PathType type);
    // The burst effect at world position `pos`.
    platform::GameObject* drawExplore(platform::Vector3 pos, bool isEnemy);
    // v1 when it lies in cur's row, else v2 when it does, else the cell (-1000, -1000).
    static Vec2 getSameRow(const Vec2& cur, const Vec2& v1, const Vec2& v2);
    // The same for cur's column.
    static Vec2 getSameCol(const Vec2& cur, const Vec2& v1, const Vec2& v2);

    // Template resource of a piece kind, and whether the template is turned by 90 degrees.
    static const char* templateOf(PathType type);
    static bool isTurned(PathType type);

    // Registers the line piece templates and the burst "Prefab/ItemExplore". Safe to call again.
    static void registerTemplates();
};
