#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/Vec2.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace platform

// The piece in one board cell: a picture tile of one kind, a fixed stone, a crate or an ice
// overlay. Lives on a GameObject made from the "item" template (picture renderer, four plate
// children "back-default", "back-new", "back-kawai", "back-box", an Animator). It knows its kind,
// its cell and its looks; the board controller creates, moves and destroys it.
class TilePiece : public platform::Component {
  public:
    int32_t id = 0;                        // tile kind 0..35, or 99 / 98 / 97 for stone, crate, ice
    int32_t onlineId = 0;                  // set by online play, unused offline
    Vec2 POS;                              // the cell the piece stands in
    platform::GameObject* back = nullptr;  // the plate currently shown
    platform::GameObject* backDefault = nullptr;
    platform::GameObject* backNew = nullptr;
    platform::GameObject* backKawai = nullptr;
    platform::GameObject* backBox = nullptr;
    platform::Vector3 localScale{1, 1, 1};
    platform::Animator* animator = nullptr;
    bool isHint = false;
    int32_t state = 0;  // Const::STATE_NORMAL, STATE_FROZEN, STATE_DISAPPEARING
    bool isFrozen = false;
    static inline std::vector<platform::SpritePtr> sprites;  // shared picture list
    std::vector<platform::SpritePtr> _sprites;               // picture list of the template
    platform::GameObject* selectPaticle = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void setInfo(int32_t id, int32_t row, int32_t col, platform::Vector3 pos, float width, float height,
                 platform::GameObject* parent);
    void setSpecialInfo(int32_t id, int32_t row, int32_t col, platform::Vector3 pos, float width,
                        float height, platform::GameObject* parent);
    void setSpecialInfo(int32_t id, const std::string& special_name, int32_t row, int32_t col,
                        platform::Vector3 pos, float width, float height, platform::GameObject* parent);
    // Applies the current tile skin; returns the chosen picture name, nothing for a special piece.
    std::optional<std::string> reloadUI();
    void setOrder();
    void setSpecialOrder();
    bool isSpecial() const;
    void updateInfo(const Vec2& POS, platform::Vector3 pos, float time_move);
    void Select();
    void DeSelect();
    void Hint();
    void RemoveHint();
    void setFrozen(bool b) { isFrozen = b; }
    bool checkIsFrozen() const { return isFrozen; }
    void setState(int32_t s) { state = s; }
    int32_t getState() const { return state; }
    void setOnlineId(int32_t n) { onlineId = n; }
    // First picture of the shared list with this name (the list is filled from the resources on
    // first use of a name); null when there is no such picture.
    static platform::SpritePtr GetSprite(const std::string& name);

    // The picture renderer of the piece itself.
    platform::SpriteRenderer* picture() const;
    // Picture name of a tile kind in a picture set (pack number mod 3).
    static std::string pictureName(int32_t kind, int32_t pack);

  private:
    void findParts();
    // Sets the picture by name; returns the size used for scaling (a placeholder size when the
    // picture is missing, so no division by zero).
    platform::Vector2 showPicture(const std::string& name);
    void placeUnder(platform::GameObject* parent, platform::Vector3 worldPos);
};
