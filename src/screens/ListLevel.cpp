/*
 * Creates a button for each level, places it in the grid and greys those not yet open. build reads
 * the lock level from the save, widens the content, sets the scroll position and then makes the
 * cells. The static helpers hold the arithmetic and touch no list state.
 */
#include "screens/ListLevel.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "screens/Level.h"
#include "screens/RatePopup.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"

using namespace platform;

float ListLevel::contentWidth(int32_t n, float w, int32_t rows) {
    rows = std::max<int32_t>(1, rows);
    // The division rounds up so that a part-filled last column gets its width: 7 levels in 2 rows
    // give 4 columns, and with w = 150 a width of 170 * 4 + 10 = 690.
    const int32_t columns = (n + rows - 1) / rows;
    return (w + kColumnGap) * static_cast<float>(columns) + 10.0f;
}

Vector2 ListLevel::positionOf(int32_t i, Vector2 first, float w, float h, int32_t rows) {
    rows = std::max<int32_t>(1, rows);
    // Levels count from 1, hence i - 1: with 2 rows, level 4 gives column 3 / 2 = 1 and row 3 % 2
    // = 1.
    const float column = static_cast<float>((i - 1) / rows);
    const float row = static_cast<float>((i - 1) % rows);
    const float x = first.x + std::floor(column * (w + kColumnGap));
    const float y = first.y - row * (h + kRowGap);
    return {x, y};
}

float ListLevel::columnAlignedScroll(int32_t levelLock, int32_t n, float w, float overflow) {
    if (overflow <= 0) return 0;
    const float pitch = w + kColumnGap;
    const float wanted = std::clamp(scrollFor(levelLock, n), 0.0f, 1.0f) * overflow;
    // Rounds down to a whole column: levelLock 52 with n = 100 gives 0.5, so with overflow 1000
    // and pitch 170 the wanted 500 becomes 340 and the result 0.34.
    const float offset = std::floor(wanted / pitch) * pitch;
    return std::clamp(offset / overflow, 0.0f, 1.0f);
}

float ListLevel::scrollFor(int32_t levelLock, int32_t n) {
    if (n <= 0) return 0;
    return static_cast<float>(levelLock - 2) / static_cast<float>(n);
}

void ListLevel::start() {
    build();
}

void ListLevel::build() {
    if (built_) return;
    built_ = true;
    if (Save::hasLevelLock())
        level_lock = Save::getLevelLock(2);
    else
        Save::setLevelLock(2);

    Level::registerTemplate();
    const int32_t n = GameConfig::num_level;
    const Vector2 size = DEFAULT_POSITON ? DEFAULT_POSITON->sizeDelta : Vector2{150, 150};
    const Vector2 first = DEFAULT_POSITON ? DEFAULT_POSITON->anchoredPosition : Vector2{0, 0};
    if (panel) panel->sizeDelta.x = contentWidth(n, size.x, rows);
    if (scrollRect) {
        float overflow = 0;
        // The content must already have its new width here, as the overflow is measured from it.
        if (auto* view = scrollRect->gameObject()->getComponent<RectTransform>(); view && panel)
            overflow = panel->sizeDelta.x - view->rect().w;
        scrollRect->scrollTo(
            {columnAlignedScroll(level_lock, n, size.x, overflow), scrollRect->normalizedPosition.y});
    }

    for (int32_t i = 1; i <= n; ++i) {
        GameObject* obj = Resources::instantiate(levelTemplate, gameObject());
        obj->name = "Level" + std::to_string(i);
        Level* lv = obj->getComponent<Level>();
        if (lv) lv->SetLevel(i);
        RectTransform* rt = ui::rect(obj);
        if (DEFAULT_POSITON) {
            rt->anchorMin = DEFAULT_POSITON->anchorMin;
            rt->anchorMax = DEFAULT_POSITON->anchorMax;
            rt->pivot = DEFAULT_POSITON->pivot;
        }
        rt->sizeDelta = size;
        rt->anchoredPosition = positionOf(i, first, size.x, size.y, rows);
        obj->transform.localScale = {1, 1, 1};
        // level_lock is the first locked level: at 2, level 1 alone is open. With DEBUG_KEY set,
        // locked cells turn grey but their buttons are not disabled.
        if (i >= level_lock && lv) {
            if (!GameConfig::DEBUG_KEY && lv->button)
                if (auto* b = lv->button->getComponent<UIButton>()) b->interactable = false;
            lv->grayScale();
        }
    }
    if (templateObject) templateObject->setActive(false);

    if (GameStatic::canShowRatePopup && Save::getRateStatus() == Const::STATUS_RATE_REMIND) {
        // Cleared before the popup is looked for, so the chance is used up even when there is
        // none.
        GameStatic::canShowRatePopup = false;
        if (GameStatic::ratePopup) GameStatic::ratePopup->showPopup();
    }
}
