/*
 * Fills a panel with one picture for each tile kind of a set, in rows of NUMBER_COL. showSet()
 * remembers the set it built, so asking for it again does nothing; another set destroys the old
 * tiles and builds new ones.
 */
#include "store/UIPackListItemController.h"

#include "board/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "common/GameConfig.h"

using namespace platform;

void UIPackListItemController::clearObject() {
    for (GameObject* o : list) GameObject::destroy(o);
    list.clear();
    shownSet = -1;
}

void UIPackListItemController::showSet(int set) {
    if (!panel) return;
    if (set == shownSet && !list.empty()) return;
    clearObject();
    const int count = GameConfig::total_tile_kind;
    // Rounds up so that a part-filled row counts: with 5 columns, 12 kinds would give (12 + 4) / 5
    // = 3 rows.
    const int rows = (count + NUMBER_COL - 1) / NUMBER_COL;
    if (auto* rt = panel->getComponent<RectTransform>())
        rt->sizeDelta.y = rows * cell.y + 2 * DEFAULT_POSITON.y - cell.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / NUMBER_COL, col = i % NUMBER_COL;
        GameObject* tile = ui::image(panel, "Picture" + std::to_string(i), "plate_default");
        // The y offset is negated so that later rows go down from the top anchor. Taking 10 off
        // the cell size leaves a gap between neighbours.
        ui::rect(tile)->setAnchor({0, 1},
                                  {DEFAULT_POSITON.x + col * cell.x, -(DEFAULT_POSITON.y + row * cell.y)},
                                  {cell.x - 10, cell.y - 10});
        tile->getComponent<UIImage>()->raycastTarget = false;
        GameObject* picture = ui::image(tile, "Image", TilePiece::pictureName(i, set));
        ui::rect(picture)->stretch(8, 8, 8, 8);
        auto* img = picture->getComponent<UIImage>();
        img->preserveAspect = true;
        img->raycastTarget = false;
        list.push_back(tile);
    }
    shownSet = set;
    if (loading) loading->text.clear();
}
