/*
 * Draws the line between two matched tiles as objects that remove themselves when their time is
 * up. registerTemplates ties each template path to a function that builds the object, and has to
 * run before the first draw, which instantiates by those paths. draw turns a list of cells into
 * straight and corner pieces, with a burst at either end, and needs cellCentres set to place them.
 * Nothing drawn is kept here: each object gets its lifetime from timeLive as it is made.
 */
#include "board/PathSystem.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/PathItem.h"
#include "board/TilePiece.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "common/GameConfig.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// Base scale of a picture so that it spans `cells` board cells once the piece's own factor is
// applied. Falls back to the placeholder size when the picture is missing.
float fitScale(const platform::SpriteRenderer& sr, float cells, float factor) {
    const float w = sr.sprite && sr.sprite->width() > 0 ? sr.sprite->width() : sr.placeholderSize;
    // The floor of 1 keeps the scale above zero when the cell width is not.
    const float cell = std::max(BoardGeometry::CELL_WIDTH, 1.0f);
    // With a cell of 84, a picture 40 wide and a factor of 2.1, one cell gives 84 / (2.1 * 40) =
    // 1; the factor applied later brings the picture to 84.
    return cells * cell / (factor * w);
}

GameObject* makeLinePiece(GameObject* parent, const std::string& name, const std::string& picture) {
    GameObject* obj = GameObject::create(name, parent);
    auto* sr = obj->addComponent<platform::SpriteRenderer>();
    sr->sprite = platform::Resources::sprite(picture);
    sr->sortingOrder = PathSystem::kLineOrder;
    // The 2.1 is divided out here and drawPath multiplies by scaleByItem, so a piece spans one
    // cell only while the two agree.
    const float s = fitScale(*sr, 1.0f, 2.1f);
    obj->transform.localScale = {s, s, 1};
    obj->addComponent<PathItem>();
    return obj;
}

GameObject* makeBurst(GameObject* parent) {
    GameObject* obj = GameObject::create("ItemExplore", parent);
    auto* sr = obj->addComponent<platform::SpriteRenderer>();
    sr->sprite = platform::Resources::sprite("ItemExplore");
    sr->sortingOrder = PathSystem::kBurstOrder;
    const float s = fitScale(*sr, 1.6f, 1.0f);
    obj->transform.localScale = {s, s, 1};
    // Grows and fades over the line's lifetime.
    auto* anim = obj->addComponent<platform::Animator>();
    platform::AnimClip clip;
    clip.duration = GameConfig::item_eat_time;
    // The inner keys stand at fixed times while the last follows item_eat_time, which has to stay
    // above 0.25 to keep them in order.
    clip.scale = {{0.0f, 0.55f}, {0.2f, 1.05f}, {GameConfig::item_eat_time, 1.25f}};
    clip.alpha = {{0.0f, 1.0f}, {0.25f, 0.9f}, {GameConfig::item_eat_time, 0.0f}};
    anim->addState("burst", clip);
    anim->setDefaultState("burst");
    obj->addComponent<PathItem>();
    return obj;
}

}  // namespace

// The burst clip lasts just as long, so a burst has faded out when its object goes.
PathSystem::PathSystem() : timeLive(GameConfig::item_eat_time) {}

void PathSystem::registerTemplates() {
    const std::pair<const char*, const char*> pieces[] = {
        {"Prefab/short_line", "short_line"},
        {"Prefab/long_line", "long_line"},
        {"Prefab/line_angle_left_down", "line_angle_left_down"},
        {"Prefab/line_angle_left_up", "line_angle_left_up"},
        {"Prefab/line_angle_right_down", "line_angle_right_down"},
        {"Prefab/line_angle_right_up", "line_angle_right_up"},
    };
    for (const auto& [path, picture] : pieces) {
        // The builder runs after this loop has ended, so it holds its own copy of the name.
        const std::string name = picture;
        platform::Resources::registerTemplate(
            path, [name](GameObject* parent) { return makeLinePiece(parent, name, name); });
    }
    platform::Resources::registerTemplate("Prefab/ItemExplore",
                                          [](GameObject* parent) { return makeBurst(parent); });
}

void PathSystem::awake() {
    map = gameObject();
}

void PathSystem::update() {
    // Debug: the p key draws a line through the cells of the pieces in listObj.
    if (!GameConfig::DEBUG_KEY || !platform::Input::keyDown("p")) return;
    std::vector<Vec2> cells;
    for (GameObject* obj : listObj) {
        if (!obj) continue;
        if (auto* p = obj->getComponent<TilePiece>()) cells.push_back(p->POS);
    }
    draw(cells, false);
}

const char* PathSystem::templateOf(PathType type) {
    switch (type) {
        case PathType::short_v:
        case PathType::short_h:
            return "Prefab/short_line";
        case PathType::long_v:
        case PathType::long_h:
            return "Prefab/long_line";
        case PathType::left_down:
            return "Prefab/line_angle_left_down";
        case PathType::left_up:
            return "Prefab/line_angle_left_up";
        case PathType::right_down:
            return "Prefab/line_angle_right_down";
        case PathType::right_up:
            return "Prefab/line_angle_right_up";
    }
    return "Prefab/short_line";
}

// Upright and level pieces share one picture, and the upright ones get a quarter turn.
bool PathSystem::isTurned(PathType type) {
    return type == PathType::short_v || type == PathType::long_v;
}

Vec2 PathSystem::getSameRow(const Vec2& cur, const Vec2& v1, const Vec2& v2) {
    if (v1.R == cur.R) return v1;
    if (v2.R == cur.R) return v2;
    // Far enough off the board that no corner test in draw can take it for a neighbour.
    return Vec2(-1000, -1000);
}

Vec2 PathSystem::getSameCol(const Vec2& cur, const Vec2& v1, const Vec2& v2) {
    if (v1.C == cur.C) return v1;
    if (v2.C == cur.C) return v2;
    return Vec2(-1000, -1000);
}

void PathSystem::draw(const std::vector<Vec2>& list, bool isEnemy) {
    // A line joins two tiles; anything shorter has nothing to show.
    if (list.size() < 2 || !cellCentres || cellCentres->empty()) return;
    auto posOf = [this](const Vec2& v) -> Vector3 {
        if (!cellCentres->inside(v.R, v.C)) return {};
        return (*cellCentres)[v.R][v.C];
    };
    const size_t n = list.size();
    // Two neighbouring tiles have no cell between them, so one short piece goes halfway between
    // their centres.
    if (n == 2) {
        const Vec2& a = list[0];
        const Vec2& b = list[1];
        const Vector3 mid = posOf(b) * 0.5f + posOf(a) * 0.5f;
        if (a.R == b.R) {
            drawPath(mid, PathType::short_h);
        } else if (a.C == b.C) {
            drawPath(mid, PathType::short_v);
        }
    } else {
        // Only inner cells get a piece, chosen from the cells before and after, so the list has to
        // name every cell on the way and not just the corners.
        for (size_t i = 1; i + 1 < n; ++i) {
            const Vec2& prev = list[i - 1];
            const Vec2& cur = list[i];
            const Vec2& next = list[i + 1];
            const Vector3 p = posOf(cur);
            if (prev.R == cur.R && cur.R == next.R) {
                drawPath(p, PathType::long_h);
                continue;
            }
            if (prev.C == cur.C && cur.C == next.C) {
                drawPath(p, PathType::long_v);
                continue;
            }
            // Straight runs are done, so at a corner one neighbour shares the row and the other
            // the column. For (3,2), (3,3), (2,3), r is (3,2) and c is (2,3): column 3 is 2 + 1
            // and row 3 is 2 + 1, which gives left_down. Rows grow upwards on an unturned board,
            // so row 2 lies below.
            const Vec2 r = getSameRow(cur, next, prev);
            const Vec2 c = getSameCol(cur, next, prev);
            if (cur.C == r.C + 1 && cur.R == c.R + 1) drawPath(p, PathType::left_down);
            if (cur.C == r.C + 1 && cur.R == c.R - 1) drawPath(p, PathType::left_up);
            if (cur.C == r.C - 1 && cur.R == c.R - 1) drawPath(p, PathType::right_up);
            if (cur.C == r.C - 1 && cur.R == c.R + 1) drawPath(p, PathType::right_down);
        }
    }
    drawExplore(posOf(list.front()), isEnemy);
    drawExplore(posOf(list.back()), isEnemy);
}

// On a turned board the cells of a row run down the screen, so short_h ends at -90 degrees and
// short_v at 90 - 90 = 0.
GameObject* PathSystem::drawPath(Vector3 pos, PathType type) {
    GameObject* obj = platform::Resources::instantiate(templateOf(type));
    // A turned board turns its lines with it, a quarter clockwise.
    obj->transform.localRotation = (isTurned(type) ? 90.0f : 0.0f) - (BoardGeometry::TURNED ? 90.0f : 0.0f);
    if (auto* item = obj->getComponent<PathItem>()) item->live(timeLive);
    obj->transform.localPosition = pos;
    const Vector3 s = obj->transform.localScale;
    obj->transform.localScale = {s.x * scaleByItem, s.y * scaleByItem, s.z};
    if (map) obj->setParent(map, true);
    return obj;
}

GameObject* PathSystem::drawExplore(Vector3 pos, bool /*isEnemy*/) {
    GameObject* obj = platform::Resources::instantiate("Prefab/ItemExplore");
    // Attached before it is placed, so pos counts in the map's own space; drawPath places its
    // piece first and attaches it last.
    if (map) obj->setParent(map, false);
    obj->transform.localPosition = pos;
    if (auto* item = obj->getComponent<PathItem>()) item->live(timeLive);
    return obj;
}
