/*
 * Dresses one board tile: chooses its picture and backing plate, scales them to the cell, and runs
 * its move, selection and hint effects. Ordinary tiles go through `setInfo` and `reloadUI`, stones
 * and ice through `setSpecialInfo`; both store the id and cell first, because later steps read
 * them. The plates are looked up by `findParts` at `awake`, so that has to come before either.
 * `back` points at the plate in use, which `Select` and `DeSelect` tint. Drawing order is
 * separate: `setOrder` derives it from the current cell.
 */
#include "board/TilePiece.h"

#include <cmath>
#include <exception>

#include "board/BoardGeometry.h"
#include "board/TilePieceTemplateNames.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"
#include "common/Const.h"
#include "common/PictureSet.h"

namespace {
const platform::Color kSelectPicture{188, 255, 196, 255};
const platform::Color kSelectPlate{71, 39, 39, 200};
constexpr int kIceOrder = 1000;
constexpr float kStoneScaleNum = 27.0f;
constexpr float kStoneScaleDen = 26.0f;

void show(platform::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

platform::SpriteRenderer* rendererOf(platform::GameObject* obj) {
    return obj ? obj->getComponent<platform::SpriteRenderer>() : nullptr;
}
}  // namespace

void TilePiece::awake() {
    findParts();
}

void TilePiece::findParts() {
    platform::GameObject* self = gameObject();
    if (!self) return;
    backDefault = self->findChild(TilePieceTemplateNames::backDefault);
    backNew = self->findChild(TilePieceTemplateNames::backNew);
    backKawai = self->findChild(TilePieceTemplateNames::backKawai);
    backBox = self->findChild(TilePieceTemplateNames::backBox);
    // Set only when empty, so a second lookup keeps the plate already chosen.
    if (!back) back = backDefault;
    animator = self->getComponent<platform::Animator>();
}

void TilePiece::start() {
    if (platform::GameObject* self = gameObject()) {
        animator = self->getComponent<platform::Animator>();
    }
    state = Const::STATE_NORMAL;
    // This replaces the whole list, including pictures `GetSprite` has added; those are loaded
    // again on demand.
    if (!_sprites.empty()) sprites = _sprites;
}

void TilePiece::update() {
    // Fires the hint again whenever the animator is back in its default state, so the hint repeats
    // until `RemoveHint` clears the flag.
    if (isHint && animator && animator->isInState("ItemDefault")) Hint();
}

void TilePiece::onDestroy() {
    selectPaticle = nullptr;
}

platform::SpriteRenderer* TilePiece::picture() const {
    return rendererOf(gameObject());
}

std::string TilePiece::pictureName(int32_t kind, int32_t pack) {
    // The double remainder keeps the set within 0 to 2 for negative packs too: -1 becomes 2.
    const int32_t set = ((pack % 3) + 3) % 3;
    const char* letter = set == Const::UI_DEFAULT_KAWAI ? "d" : set == Const::UI_DEFAULT_FAKE ? "b" : "a";
    return std::to_string(kind) + letter;
}

// `sprites` serves as a cache searched by name. A picture that fails to load is not stored, so the
// next call tries again.
platform::SpritePtr TilePiece::GetSprite(const std::string& name) {
    for (const auto& s : sprites)
        if (s && s->name == name) return s;
    if (name.empty()) return nullptr;
    platform::SpritePtr s = platform::Resources::sprite(name);
    if (s) sprites.push_back(s);
    return s;
}

// Both sides of the returned size are above zero, even without a picture or renderer, so callers
// may divide by them.
platform::Vector2 TilePiece::showPicture(const std::string& name) {
    platform::SpritePtr sp = GetSprite(name);
    platform::SpriteRenderer* r = picture();
    if (r) {
        r->sprite = sp;
        r->setEnabled(true);
    }
    if (sp && sp->width() > 0 && sp->height() > 0) return {sp->width(), sp->height()};
    // A missing picture draws the renderer's placeholder; scale that to the cell instead.
    const float size = r && r->placeholderSize > 0 ? r->placeholderSize : 32.0f;
    return {size, size};
}

void TilePiece::placeUnder(platform::GameObject* parent, platform::Vector3 worldPos) {
    platform::GameObject* self = gameObject();
    if (!self) return;
    if (self->parent() != parent) self->setParent(parent, false);
    // Set after the parent change, so that the world position is resolved against the new parent.
    self->transform.setPosition(worldPos);
}

// The size arguments are unused because `reloadUI` scales to the board's cell constants.
void TilePiece::setInfo(int32_t id, int32_t row, int32_t col, platform::Vector3 pos, float width,
                      float height, platform::GameObject* parent) {
    (void)width;
    (void)height;
    this->id = id;
    POS = Vec2(row, col);
    placeUnder(parent, pos);
    reloadUI();
    // `reloadUI` does not change the crate plate's visibility, so a piece that was a crate before
    // needs it hidden here.
    show(backBox, false);
    if (platform::GameObject* self = gameObject()) self->name = "piece_clone_" + Vec2::keyOf(row, col);
}

void TilePiece::setSpecialInfo(int32_t id, int32_t row, int32_t col, platform::Vector3 pos, float width,
                             float height, platform::GameObject* parent) {
    setSpecialInfo(id, "piece_clone_", row, col, pos, width, height, parent);
}

void TilePiece::setSpecialInfo(int32_t id, const std::string& special_name, int32_t row, int32_t col,
                             platform::Vector3 pos, float width, float height,
                             platform::GameObject* parent) {
    this->id = id;
    POS = Vec2(row, col);
    // Pictures are drawn centred on their object, so every special piece stands at its cell's
    // centre (a corner-anchored stone picture would need the half-cell shift instead).
    placeUnder(parent, pos);
    std::string name;
    switch (id) {
        case Const::STONE_FIXED_ID:
            name = "stone3d";
            break;
        // Only the crate swaps its plate; the other special kinds leave the plates as they are.
        case Const::STONE_MOVING_ID:
            show(backKawai, false);
            show(backDefault, false);
            show(backNew, false);
            show(backBox, true);
            back = backBox;
            name = "Crate";
            break;
        case Const::FROZEN_FIXED_ID:
            setSpecialOrder();
            name = "IceBox";
            break;
        default:
            break;
    }
    const platform::Vector2 size = showPicture(name);
    // Scale is cell size over picture size: a 108 wide picture in a 54 wide cell gets 0.5.
    localScale = platform::Vector3(std::fabs(width / size.x),
                                   std::fabs(-height / size.y), 1.0f);
    // Draws the fixed stone about 4% larger than its cell.
    if (id == Const::STONE_FIXED_ID) localScale = localScale * (kStoneScaleNum / kStoneScaleDen);
    if (platform::GameObject* self = gameObject()) {
        self->transform.localScale = localScale;
        self->name = special_name + Vec2::keyOf(row, col);
    }
}

// Special pieces return at once and keep their picture, so this may be called on any piece after
// the picture set changes. Otherwise the result is the name of the picture asked for.
std::optional<std::string> TilePiece::reloadUI() {
    if (isSpecial()) return std::nullopt;
    show(backDefault, false);
    show(backKawai, false);
    show(backNew, false);
    const int32_t set = ((PictureSet::inUse() % 3) + 3) % 3;
    platform::GameObject* plate = set == Const::UI_DEFAULT_KAWAI  ? backKawai
                                  : set == Const::UI_DEFAULT_FAKE ? backNew
                                                                  : backDefault;
    back = plate;
    show(back, true);
    const std::string name = pictureName(id, set);
    const platform::Vector2 size = showPicture(name);
    localScale = platform::Vector3(std::fabs(BoardGeometry::CELL_WIDTH / size.x),
                                   std::fabs(-BoardGeometry::CELL_HEIGHT / size.y), 1.0f);
    // Every picture set fills the cell alike (their pictures share one size and margin).
    if (platform::GameObject* self = gameObject()) self->transform.localScale = localScale;
    // The plate covers the same area as the picture, whatever its own size.
    for (platform::GameObject* p : {backDefault, backNew, backKawai, backBox}) {
        platform::SpriteRenderer* r = rendererOf(p);
        if (!r || !r->sprite || r->sprite->width() <= 0 || r->sprite->height() <= 0) continue;
        // Plates are children and inherit the tile's scale, so only the ratio of the two pictures
        // is needed. With a 100 wide picture in a 50 wide cell the tile's scale is 0.5; a 200 wide
        // plate gets 100 / 200 = 0.5 and is drawn 200 * 0.5 * 0.5 = 50 wide.
        p->transform.localScale =
            platform::Vector3(size.x / r->sprite->width(), size.y / r->sprite->height(), 1.0f);
    }
    return name;
}

void TilePiece::setOrder() {
    const int32_t rows = BoardGeometry::ROWS;
    // A smaller row index draws on top, and within a row a larger column does. With 11 rows, cell
    // (1, 1) gives 1 + 8 * 9 = 73 and cell (2, 1) gives 64. Doubling leaves the even order 146 for
    // the plates and the odd 147 for the picture just above them.
    const int32_t k = POS.C + (rows - 2 - POS.R) * (rows - 2);
    for (platform::GameObject* p : {backDefault, backNew, backKawai, backBox})
        if (platform::SpriteRenderer* r = rendererOf(p)) r->sortingOrder = 2 * k;
    if (platform::SpriteRenderer* r = picture()) r->sortingOrder = 2 * k + 1;
}

void TilePiece::setSpecialOrder() {
    if (platform::SpriteRenderer* r = picture()) r->sortingOrder = kIceOrder;
}

bool TilePiece::isSpecial() const {
    return id == Const::STONE_FIXED_ID || id == Const::STONE_MOVING_ID || id == Const::FROZEN_FIXED_ID;
}

// The cell, order and name change at once while the object still travels, so `POS` is already the
// destination during the move.
void TilePiece::updateInfo(const Vec2& POS, platform::Vector3 pos, float time_move) {
    this->POS = POS;
    setOrder();
    platform::GameObject* self = gameObject();
    if (!self) return;
    self->name = "piece_clone_" + Vec2::keyOf(POS.R, POS.C);
    // The tween works in the parent's space, so the world position is converted first.
    const platform::Vector3 target = self->parent() ? self->parent()->transform.worldToLocal(pos) : pos;
    // Ends a move still running, so that two tweens do not pull the object to different places.
    platform::Tweens::kill(self);
    platform::Tweens::move(self, target, time_move);
}

void TilePiece::Select() {
    if (platform::SpriteRenderer* r = picture()) r->color = kSelectPicture;
    if (platform::SpriteRenderer* r = rendererOf(back)) r->color = kSelectPlate;
    // Selecting a selected tile only repeats the tint; a second effect is not created.
    if (selectPaticle || !gameObject()) return;
    try {
        selectPaticle = platform::Resources::instantiate(TilePieceTemplateNames::select, gameObject());
    } catch (const platform::ResourceError& e) {
        // The tile stays tinted even when its effect cannot be created.
        platform::Log::error(std::string("TilePiece select effect: ") + e.what());
        return;
    }
    if (selectPaticle) {
        selectPaticle->setParent(gameObject(), false);
        selectPaticle->transform.localPosition = platform::Vector3(0, 0, 0);
        selectPaticle->name = "Select";
    }
}

void TilePiece::DeSelect() {
    if (platform::SpriteRenderer* r = picture()) r->color = platform::Color::white();
    if (platform::SpriteRenderer* r = rendererOf(back)) r->color = platform::Color::white();
    if (selectPaticle) {
        platform::GameObject::destroy(selectPaticle);
        // Cleared so that the next `Select` builds a new effect instead of returning early.
        selectPaticle = nullptr;
    }
}

void TilePiece::Hint() {
    if (animator) animator->setTrigger("Hint");
    isHint = true;
}

void TilePiece::RemoveHint() {
    // On an inactive piece nothing changes and `isHint` stays set, so `update` can start the hint
    // again later.
    if (!isActiveAndEnabled() || !animator) return;
    try {
        // A pending hint trigger is withdrawn first, or it could start the hint again after the
        // removal.
        animator->resetTrigger("Hint");
        animator->setTrigger("RemoveHint");
        isHint = false;
    } catch (const std::exception& e) {
        platform::Log::debug(std::string("RemoveHint: ") + e.what());
    }
}
