#pragma once

#include <vector>

#include "session/Popup.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

// The statistics panel: games played and won per mode (the daily challenge as its own row), pairs
// taken, time on the board, the daily streak, and the best time and stars of every won level in a
// scrolling list. Its texts are read from the store each time it opens.
class StatsPanel : public Popup {
  public:
    struct ModeRow {
        int32_t mode = 0;  // a game mode, or kDailyRow
        platform::UIText* played = nullptr;
        platform::UIText* won = nullptr;
    };
    static constexpr int32_t kDailyRow = -1;
    static constexpr float kLineHeight = 40;
    static constexpr float kTextSize = 26;  // every text of the panel

    std::vector<ModeRow> rows;
    platform::UIText* pairs = nullptr;
    platform::UIText* playTime = nullptr;
    platform::UIText* streak = nullptr;
    platform::GameObject* levelList = nullptr;  // the scroll list's content: one line per won level

    void showPopup() override;
    // Fills every text from the store.
    void refresh();
};
