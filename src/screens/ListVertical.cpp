/*
 * Refreshes a pooled list once the requested data generation passes the shown one, returning the
 * items and recomputing the content height.
 */
#include "screens/ListVertical.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/ObjectPool.h"

void ListVertical::update() {
    if (DataVersion > data_version) {
        // Catching up in one step means that several raises of DataVersion between updates cost a
        // single refresh.
        data_version = DataVersion;
        updateData();
    }
}

void ListVertical::updateData() {
    if (pool) pool->deleteAllCurrent();
    if (!panel) return;
    // A column count below 1 is taken as 1, which keeps the division below away from zero.
    const int32_t columns = NUM_COL > 0 ? NUM_COL : 1;
    const float cellHeight = cell ? cell->sizeDelta.y : 0.0f;
    const float offset = cell ? std::abs(cell->anchoredPosition.y) : 0.0f;
    const float rows = std::ceil(static_cast<float>(itemCount()) / static_cast<float>(columns));
    panel->sizeDelta.y = rows * cellHeight + offset;
}

void ListVertical::scrollToTop() {
    if (scrollRect) scrollRect->scrollTo({scrollRect->normalizedPosition.x, 1.0f});
}

void ListVertical::showLoading() {
    if (loading) loading->setActive(true);
}

void ListVertical::hideLoading() {
    if (loading) loading->setActive(false);
}
