// Stones and ice: placing stone pieces and ice overlays, showing the ice the model breaks next to
// a removed pair, keeping the movement rules' blocker list in step, the model's grouping of the
// ice and its dead-end test.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/PathItem.h"
#include "level/LevelData.h"
#include "board/BoardLevel.h"
#include "board/TilePiece.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "board/CameraController.h"
#include "board/SpawnMachine.h"
#include "common/Const.h"
#include "common/StringUtils.h"
#include "rules/Ice.h"

using platform::GameObject;

namespace {

// Turns the model's stones and ice into pictures on the board and passes ice changes back to the
// lists that the level record shares. The model in game decides which cells hold ice, which
// blockers remain and whether the board is lost; the methods here then destroy or create overlays
// and copy its results. An overlay is a child of the board found again by its name, while a stone
// takes the cell's place in MAP_PIECES. Model changes come first, because the copying methods read
// game as it stands at that moment.
constexpr const char* kIceBreakTemplate = "Prefab/IceBreakParticle";
// Outlasts both the 0.6 second flash and the 0.7 second shards, so neither is cut short.
constexpr float kIceBreakLife = 2.0f;
constexpr int kIceBreakOrder = 1150;  // above the ice overlays, below the line bursts
constexpr float kZoomAmount = 80.0f;
constexpr float kZoomTime = 1.3f;
constexpr float kToastTime = 5.0f;

// The ice break: a flash of ice that widens and fades, and a few shards thrown outward.
GameObject* makeIceBreak(GameObject* parent) {
    GameObject* obj = GameObject::create("IceBreakParticle", parent);
    auto* sr = obj->addComponent<platform::SpriteRenderer>();
    sr->sprite = platform::Resources::sprite("IceBreakParticle");
    sr->sortingOrder = kIceBreakOrder;
    // The floor of 1 keeps the effect from shrinking to nothing when the layout found no room and
    // the cell width is 0.
    const float cell = std::max(BoardGeometry::CELL_WIDTH, 1.0f);
    const float w = sr->sprite && sr->sprite->width() > 0 ? sr->sprite->width() : sr->placeholderSize;
    // Makes the picture one and a half cells wide whatever its own size: with a cell of 20 and a
    // picture of 60, s is 1.5 * 20 / 60 = 0.5, which draws it 30 wide.
    const float s = 1.5f * cell / w;
    obj->transform.localScale = {s, s, 1};
    auto* anim = obj->addComponent<platform::Animator>();
    platform::AnimClip clip;
    clip.duration = 0.6f;
    clip.scale = {{0.0f, 0.7f}, {0.6f, 1.35f}};
    clip.alpha = {{0.0f, 1.0f}, {0.15f, 1.0f}, {0.6f, 0.0f}};
    anim->addState("break", clip, "gone");
    // The looping clip at alpha 0 keeps the finished flash, and each finished shard, invisible
    // until the effect's life runs out.
    platform::AnimClip gone;
    gone.duration = 0.1f;
    gone.loop = true;
    gone.alpha = {{0.0f, 0.0f}};
    anim->addState("gone", gone);
    anim->setDefaultState("break");
    // Shards: children in the effect's own (scaled) space, so their speeds are in picture units.
    auto shardSprite = platform::Resources::sprite("ice_shard");
    for (int i = 0; i < 6; ++i) {
        GameObject* shard = GameObject::create("shard", obj);
        auto* ssr = shard->addComponent<platform::SpriteRenderer>();
        ssr->sprite = shardSprite;
        ssr->sortingOrder = kIceBreakOrder + 1;
        shard->transform.localScale = {0.35f, 0.35f, 1};
        shard->transform.localRotation = platform::Random::range(0.0f, 360.0f);
        auto* body = shard->addComponent<SpawnMachine::Body>();
        // Each shard gets its own 60 degree sector with up to 20 degrees of scatter: shard 1 flies
        // at 40 to 80 degrees and shard 2 at 100 to 140, so two shards cannot leave in the same
        // direction.
        const float angle =
            (60.0f * static_cast<float>(i) + platform::Random::range(-20.0f, 20.0f)) * 3.14159265f / 180.0f;
        const float speed = platform::Random::range(90.0f, 160.0f);
        // The extra 60 lifts the whole burst before gravity bends it down: a shard at angle 0 and
        // speed 100 starts with (100, 60).
        body->velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 60.0f};
        body->gravity = -420.0f;
        auto* fade = shard->addComponent<platform::Animator>();
        platform::AnimClip f;
        f.duration = 0.7f;
        f.alpha = {{0.0f, 1.0f}, {0.45f, 0.9f}, {0.7f, 0.0f}};
        fade->addState("fade", f, "gone");
        fade->addState("gone", gone);
        fade->setDefaultState("fade");
    }
    // showIceGone looks for this component to give the effect its lifetime.
    obj->addComponent<PathItem>();
    return obj;
}

// Must run before the template is instantiated; the check makes repeated calls register it once.
void ensureIceTemplates() {
    if (!platform::Resources::hasTemplate(kIceBreakTemplate))
        platform::Resources::registerTemplate(kIceBreakTemplate, makeIceBreak);
}

// Removes the first match and leaves the list alone when the cell is absent, so clearing a cell
// without ice does no harm.
void eraseCell(std::vector<rules::Cell>& list, const rules::Cell& cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// Puts a stone piece on a cell. Unlike AddPiece it does not write MAP, so the cell's code has to
// be set separately. The new object is made before the old one is destroyed, so a failed
// instantiate leaves the cell's piece as it was.
void Map::AddSpecialItem(int32_t type, int32_t row, int32_t col) {
    if (type == -1 || !isPlayable(row, col)) return;
    GameObject* obj = nullptr;
    try {
        obj = platform::Resources::instantiate(prefab_piece, gameObject());
    } catch (const platform::ResourceError& e) {
        platform::Log::error(std::string("AddSpecialItem: ") + e.what());
        return;
    }
    if (TilePiece* p = obj->getComponent<TilePiece>())
        p->setSpecialInfo(type, row, col, POS[row][col], BoardGeometry::CELL_WIDTH,
                          BoardGeometry::CELL_HEIGHT, gameObject());
    if (GameObject* old = MAP_PIECES[row][col]) GameObject::destroy(old);
    MAP_PIECES[row][col] = obj;
}

// Lays an ice overlay without touching MAP_PIECES, so the tile underneath keeps its place. Callers
// pass the prefix "frozen_", which getFrozen searches for.
GameObject* Map::AddSpecialItem(int32_t type, const std::string& name, int32_t row, int32_t col) {
    if (type == -1 || !isPlayable(row, col)) return nullptr;
    GameObject* obj = nullptr;
    try {
        obj = platform::Resources::instantiate(prefab_piece, gameObject());
    } catch (const platform::ResourceError& e) {
        platform::Log::error(std::string("AddSpecialItem: ") + e.what());
    }
    if (TilePiece* p = obj ? obj->getComponent<TilePiece>() : nullptr) {
        p->setSpecialInfo(type, name, row, col, POS[row][col], BoardGeometry::CELL_WIDTH,
                          BoardGeometry::CELL_HEIGHT, gameObject());
        p->setFrozen(true);
    }
    // Written even when the overlay could not be created: the cell counts as frozen although its
    // picture is absent.
    MAP_FROZEN[row][col] = Const::FROZEN_FIXED_ID;
    return obj;
}

GameObject* Map::getFrozen(int32_t row, int32_t col) const {
    const GameObject* board = gameObject();
    if (!board) return nullptr;
    const std::string name = "frozen_" + Vec2::keyOf(row, col);
    // Destroyed children are skipped, so an overlay already given up is not mistaken for a new one
    // of the same name on that cell.
    for (const auto& child : board->children())
        if (child->name == name && !child->isDestroyed()) return child.get();
    return nullptr;
}

// Takes ice off one cell in the picture, the grid and the model, then copies the shortened list.
// It does not regroup the remaining ice; updateListFrozen does that.
void Map::removeFrozen(int32_t row, int32_t col, bool showParticle) {
    showIceGone(row, col, showParticle);
    if (MAP_FROZEN.inside(row, col)) MAP_FROZEN[row][col] = -1;
    eraseCell(game.iceCells, rules::Cell{row, col});
    showIceLists();
}

// Changes the picture alone, so it can follow a model that has already dropped the ice. The burst
// and sound need an overlay to have been there, but the piece is thawed either way.
void Map::showIceGone(int32_t row, int32_t col, bool showParticle) {
    if (GameObject* overlay = getFrozen(row, col)) {
        GameObject::destroy(overlay);
        if (showParticle && POS.inside(row, col)) {
            ensureIceTemplates();
            GameObject* effect = platform::Resources::instantiate(kIceBreakTemplate, gameObject());
            effect->transform.localPosition = POS[row][col];
            if (auto* item = effect->getComponent<PathItem>()) item->live(kIceBreakLife);
            playSound(BoardSound::iceBreak);
        }
    }
    if (TilePiece* p = getPieceClass(row, col)) p->setFrozen(false);
}

// The parameter hides the board's POS table here; it is the cell whose neighbouring ice the model
// breaks.
void Map::UpdateFrozenState(const Vec2& POS) {
    showBrokenIce(game.breakIceNextTo(cellOf(POS)));
}

void Map::showBrokenIce(const std::vector<rules::Cell>& freed) {
    for (const rules::Cell& n : freed) {
        showIceGone(n.r, n.c, true);
        // The next rule pass re-packs the freed cells first.
        if (logicLevel) logicLevel->list_pos_need_update.push_back(vecOf(n));
    }
    if (freed.empty()) return;
    showIceLists();
    showIceGroups();
}

// Refills the lists in place instead of replacing them, because after a deal list_block_frozen is
// the same vector the level record holds.
void Map::showIceLists() {
    if (list_block_frozen) {
        list_block_frozen->clear();
        for (const rules::Cell& p : game.iceCells) list_block_frozen->push_back(vecOf(p));
    }
    if (LevelData* level = currentLevelData()) {
        level->list_block_stone_and_frozen.clear();
        for (const rules::Cell& p : game.blockers) level->list_block_stone_and_frozen.push_back(vecOf(p));
    }
}

void Map::updateDataFrozen(int32_t row, int32_t col) {
    eraseCell(game.blockers, rules::Cell{row, col});
    showIceLists();
}

// The model must regroup first, since showIceGroups merely copies game.ice.
void Map::updateListFrozen() {
    game.regroup();
    showIceGroups();
}

void Map::showIceGroups() {
    list_block_frozen_normal.clear();
    list_block_frozen_special.clear();
    for (const rules::Cell& p : game.ice.single) list_block_frozen_normal.push_back(vecOf(p));
    for (const std::vector<rules::Cell>& group : game.ice.groups) {
        std::map<std::string, Vec2> keyed;
        // emplace keeps the first entry for a key, so a repeated cell would appear once in its
        // group.
        for (const rules::Cell& p : group) keyed.emplace(p.key(), vecOf(p));
        list_block_frozen_special.push_back(std::move(keyed));
    }
}

bool Map::checkGameOverByAllFrozen() const {
    return rules::tooFewFreeTiles(game.board);
}

void Map::zoomToFrozenWhenGameOver(const Vec2& pos) {
    // The camera closes in on the ice cell, which keeps its place on the screen.
    if (cameraController && POS.inside(pos.R, pos.C)) {
        const platform::Vector3 p = POS[pos.R][pos.C];
        cameraController->ZoomOrthoCamera(platform::Vector3(p.x, p.y, 1), kZoomAmount, kZoomTime);
    }
    if (logicLevel) logicLevel->showToast(StringUtils::can_not_eat_ice(), kToastTime);
    if (finger && getPiece(pos.R, pos.C)) {
        finger->setParent(gameObject(), false);
        const platform::Vector3 tile = getPiece(pos.R, pos.C)->transform.localPosition;
        platform::Vector3& s = finger->transform.localScale;
        // Rows 1 to 3 get the finger 25 above the tile, row 4 and up get it 35 below. Taking the
        // absolute value before choosing the sign keeps repeated calls from flipping it back.
        if (pos.R < 4) {
            finger->transform.localPosition = {tile.x, tile.y + 25.0f, 0};
            s.y = -std::abs(s.y);  // upside down, pointing at the tile from above
        } else {
            finger->transform.localPosition = {tile.x, tile.y - 35.0f, 0};
            s.y = std::abs(s.y);
        }
        finger->setActive(true);
    }
}

// Asks the model without changing anything; genFrozen does not repeat this test and checks just
// that the cell is playable.
bool Map::canPutFrozen(const Vec2& pos) const {
    return rules::canFreeze(game.board, cellOf(pos));
}

void Map::genFrozen(const Vec2& pos) {
    // Runs before the cell check, so undo hears of the tick even when no ice is laid.
    undo.spawnerTicked();
    if (!isPlayable(pos)) return;
    game.addIce(cellOf(pos));
    showFreeze(pos);
}

// Expects the ice to be in the model already, as showIceLists copies from there. The cell is also
// taken out of the selection, now that its tile is under ice.
void Map::showFreeze(const Vec2& pos) {
    AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", pos.R, pos.C);
    playSound(BoardSound::iceAdd);
    showIceLists();
    removeSelect(pos);
}

// More than a query: when the model names a cell, the camera, toast and finger point it out. That
// is separate from the returned verdict, and isGameOver is left for the caller to set, as
// _loadOldMap does.
bool Map::checkGameOver() {
    const rules::DeadEnd end = game.deadEnd();
    if (end.at) zoomToFrozenWhenGameOver(vecOf(*end.at));
    return end.lost;
}
