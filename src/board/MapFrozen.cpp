// Stones and ice: placing stone pieces and ice overlays, breaking ice next to a removed pair,
// keeping the movement rules' blocker list in step, grouping the ice and the ice dead-end test.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "board/Map.h"
#include "board/PathItem.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/TilePiece.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "screens/CameraController.h"
#include "screens/SoundSystem.h"
#include "screens/SpawnMachine.h"
#include "screens/ToastManager.h"
#include "session/Const.h"
#include "session/StringUtils.h"

using platform::GameObject;

namespace {

constexpr const char* kIceBreakTemplate = "Prefab/IceBreakParticle";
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
    const float cell = std::max(Map::CELL_WIDTH, 1.0f);
    const float w = sr->sprite && sr->sprite->width() > 0 ? sr->sprite->width() : sr->placeholderSize;
    const float s = 1.5f * cell / w;
    obj->transform.localScale = {s, s, 1};
    auto* anim = obj->addComponent<platform::Animator>();
    platform::AnimClip clip;
    clip.duration = 0.6f;
    clip.scale = {{0.0f, 0.7f}, {0.6f, 1.35f}};
    clip.alpha = {{0.0f, 1.0f}, {0.15f, 1.0f}, {0.6f, 0.0f}};
    anim->addState("break", clip, "gone");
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
        const float angle =
            (60.0f * static_cast<float>(i) + platform::Random::range(-20.0f, 20.0f)) * 3.14159265f / 180.0f;
        const float speed = platform::Random::range(90.0f, 160.0f);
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
    obj->addComponent<PathItem>();
    return obj;
}

void ensureIceTemplates() {
    if (!platform::Resources::hasTemplate(kIceBreakTemplate))
        platform::Resources::registerTemplate(kIceBreakTemplate, makeIceBreak);
}

// The orthogonal neighbours below, above, left, right, as far as they are playable.
template <class Fn>
void forNeighbours(const Map& m, const Vec2& p, Fn&& fn) {
    const Vec2 around[4] = {Vec2(p.R - 1, p.C), Vec2(p.R + 1, p.C), Vec2(p.R, p.C - 1), Vec2(p.R, p.C + 1)};
    for (const Vec2& n : around)
        if (m.isPlayable(n)) fn(n);
}

void eraseCell(std::vector<Vec2>& list, int32_t row, int32_t col) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Vec2& v) { return v.R == row && v.C == col; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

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
        p->setSpecialInfo(type, row, col, POS[row][col], CELL_WIDTH, CELL_HEIGHT, gameObject());
    if (GameObject* old = MAP_PIECES[row][col]) GameObject::destroy(old);
    MAP_PIECES[row][col] = obj;
}

GameObject* Map::AddSpecialItem(int32_t type, const std::string& name, int32_t row, int32_t col) {
    if (type == -1 || !isPlayable(row, col)) return nullptr;
    GameObject* obj = nullptr;
    try {
        obj = platform::Resources::instantiate(prefab_piece, gameObject());
    } catch (const platform::ResourceError& e) {
        platform::Log::error(std::string("AddSpecialItem: ") + e.what());
    }
    if (TilePiece* p = obj ? obj->getComponent<TilePiece>() : nullptr) {
        p->setSpecialInfo(type, name, row, col, POS[row][col], CELL_WIDTH, CELL_HEIGHT, gameObject());
        p->setFrozen(true);
    }
    MAP_FROZEN[row][col] = Const::FROZEN_FIXED_ID;
    return obj;
}

GameObject* Map::getFrozen(int32_t row, int32_t col) const {
    const GameObject* board = gameObject();
    if (!board) return nullptr;
    const std::string name = "frozen_" + Vec2::keyOf(row, col);
    for (const auto& child : board->children())
        if (child->name == name && !child->isDestroyed()) return child.get();
    return nullptr;
}

void Map::removeFrozen(int32_t row, int32_t col, bool showParticle) {
    if (GameObject* overlay = getFrozen(row, col)) {
        GameObject::destroy(overlay);
        if (showParticle && POS.inside(row, col)) {
            ensureIceTemplates();
            GameObject* effect = platform::Resources::instantiate(kIceBreakTemplate, gameObject());
            effect->transform.localPosition = POS[row][col];
            if (auto* item = effect->getComponent<PathItem>()) item->live(kIceBreakLife);
            if (SoundSystem::ins) SoundSystem::ins->play_sound_ice_break();
        }
    }
    if (TilePiece* p = getPieceClass(row, col)) p->setFrozen(false);
    if (MAP_FROZEN.inside(row, col)) MAP_FROZEN[row][col] = -1;
    if (list_block_frozen) eraseCell(*list_block_frozen, row, col);
}

void Map::UpdateFrozenState(const Vec2& POS) {
    bool broke = false;
    forNeighbours(*this, POS, [&](const Vec2& n) {
        if (MAP_FROZEN[n.R][n.C] == -1) return;
        MAP_FROZEN[n.R][n.C] = -1;
        removeFrozen(n.R, n.C, true);
        updateDataFrozen(n.R, n.C);
        if (logicLevel) logicLevel->list_pos_need_update.push_back(n);
        broke = true;
    });
    if (broke) updateListFrozen();
}

void Map::updateDataFrozen(int32_t row, int32_t col) {
    if (LevelData* level = currentLevelData()) eraseCell(level->list_block_stone_and_frozen, row, col);
}

bool Map::isSingleFrozen(const Vec2& POS) const {
    bool single = true;
    forNeighbours(*this, POS, [&](const Vec2& n) { single = single && MAP_FROZEN[n.R][n.C] == -1; });
    return single;
}

std::vector<Vec2> Map::getFrozenAround(const Vec2& POS) const {
    std::vector<Vec2> out;
    forNeighbours(*this, POS, [&](const Vec2& n) {
        if (MAP_FROZEN[n.R][n.C] != -1) out.push_back(n);
    });
    return out;
}

void Map::updateListFrozen() {
    list_block_frozen_normal.clear();
    list_block_frozen_special.clear();
    if (!list_block_frozen || list_block_frozen->empty()) return;
    std::map<std::string, Vec2> pending;
    for (const Vec2& v : *list_block_frozen) {
        if (!isPlayable(v)) continue;
        if (isSingleFrozen(v))
            list_block_frozen_normal.push_back(v);
        else
            pending.emplace(v.key(), v);
    }
    // Each group is one set of orthogonally connected ice cells (two or more), found by a flood
    // fill over the iced neighbours.
    while (!pending.empty()) {
        std::map<std::string, Vec2> group;
        std::vector<Vec2> stack{pending.begin()->second};
        pending.erase(pending.begin());
        while (!stack.empty()) {
            const Vec2 v = stack.back();
            stack.pop_back();
            group.emplace(v.key(), v);
            for (const Vec2& n : getFrozenAround(v)) {
                auto it = pending.find(n.key());
                if (it == pending.end()) continue;
                stack.push_back(it->second);
                pending.erase(it);
            }
        }
        list_block_frozen_special.push_back(std::move(group));
    }
}

bool Map::canDestroyFrozen(const std::optional<Vec2>& POS) const {
    if (!POS) return true;
    if (!isPlayable(*POS)) return false;
    bool can = false;
    forNeighbours(*this, *POS, [&](const Vec2& n) {
        const int32_t code = MAP[n.R][n.C];
        can = can || (MAP_FROZEN[n.R][n.C] == -1 && code != -1 && code != Const::STONE_FIXED_ID);
    });
    return can;
}

bool Map::checkGameOverByAllFrozen() const {
    int32_t count = 0;
    for (int32_t r = 1; r <= row - 2 && count < 2; ++r)
        for (int32_t c = 1; c <= col - 2 && count < 2; ++c)
            if (MAP.inside(r, c) && MAP_FROZEN[r][c] == -1 && isTileCode(MAP[r][c])) ++count;
    return count < 2;
}

void Map::zoomToFrozenWhenGameOver(const Vec2& pos) {
    // The camera closes in on the ice cell, which keeps its place on the screen.
    if (cameraController && POS.inside(pos.R, pos.C)) {
        const platform::Vector3 p = POS[pos.R][pos.C];
        cameraController->ZoomOrthoCamera(platform::Vector3(p.x, p.y, 1), kZoomAmount, kZoomTime);
    }
    ToastManager::showToast(StringUtils::can_not_eat_ice(), false, kToastTime);
    if (finger && getPiece(pos.R, pos.C)) {
        finger->setParent(gameObject(), false);
        const platform::Vector3 tile = getPiece(pos.R, pos.C)->transform.localPosition;
        platform::Vector3& s = finger->transform.localScale;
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

bool Map::canPutFrozen(const Vec2& pos) const {
    return isPlayable(pos) && isTileCode(MAP[pos.R][pos.C]) && MAP_FROZEN[pos.R][pos.C] == -1;
}

void Map::genFrozen(const Vec2& pos) {
    if (!isPlayable(pos)) return;
    AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", pos.R, pos.C);
    if (SoundSystem::ins) SoundSystem::ins->play_sound_ice_add();
    if (list_block_frozen) list_block_frozen->push_back(pos);
    if (LevelData* level = currentLevelData()) level->list_block_stone_and_frozen.push_back(pos);
    removeSelect(pos);
}
