/*
 * Fills the statistics texts and rebuilds the list of won levels. showPopup() calls refresh()
 * before the base popup is shown, so the panel opens with current figures. refresh() reads the
 * counters from PlayStats, DailyChallenge and the store, skips texts that are not set, and then
 * walks the modes and their levels, handing each level with a best time or stars to addLine().
 */
#include "screens/StatsPanel.h"

#include <cstdio>
#include <string>

#include "platform/GameObject.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "common/Const.h"
#include "session/DailyChallenge.h"
#include "session/GameStatic.h"
#include "session/PlayStats.h"
#include "session/Save.h"
#include "common/Texts.h"

using namespace platform;

namespace {

std::string modeName(int32_t mode) {
    switch (mode) {
        case Const::GAME_MODE_HARD1:
            return Texts::get("mode.hard1");
        case Const::GAME_MODE_HARD2:
            return Texts::get("mode.hard2");
        case Const::GAME_MODE_EVENT:
            return Texts::get("mode.event");
        default:
            return Texts::get("mode.normal");
    }
}

constexpr float kTimeWidth = 76;
constexpr float kStarSize = 30;

std::string clockText(int32_t seconds) {
    char buf[16];
    // Minutes are not split into hours: 125 gives 2:05 and 3725 gives 62:05.
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

// One line of the won levels' list: the level on the left; on the right its stars (pictures: the
// font has no star letters) and its best time.
void addLine(GameObject* list, int index, const std::string& left, int32_t stars, const std::string& time) {
    GameObject* line = GameObject::create("Line" + std::to_string(index), list);
    RectTransform* r = ui::rect(line);
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->anchoredPosition = {0, -StatsPanel::kLineHeight * static_cast<float>(index)};
    r->sizeDelta = {0, StatsPanel::kLineHeight};
    const Color ink{64, 44, 120, 255};
    GameObject* l = ui::text(line, "Level", left, StatsPanel::kTextSize, ink);
    ui::rect(l)->stretch(16, 0, 0, 0);
    l->getComponent<UIText>()->align = UIText::Align::Left;
    // `right` is the width already used from the line's right edge; each item is placed beyond it
    // and then adds its own width and gap. With a time it grows to 16 + 76 + 10 = 102, which puts
    // the centre of star 3 at 117, star 2 at 149 and star 1 at 181 from the edge.
    float right = 16;
    if (!time.empty()) {
        GameObject* v = ui::text(line, "Best", time, StatsPanel::kTextSize, ink);
        ui::rect(v)->setAnchor({1, 0.5f}, {-right - kTimeWidth * 0.5f, 0}, {kTimeWidth, StatsPanel::kLineHeight});
        v->getComponent<UIText>()->align = UIText::Align::Right;
        right += kTimeWidth + 10;
    }
    if (stars <= 0) return;
    // Placing runs from right to left, so star 3 comes first for the row to read 1, 2, 3.
    for (int k = 3; k >= 1; --k) {
        GameObject* star = ui::image(line, "Star" + std::to_string(k), k <= stars ? "star_on" : "star_off");
        ui::rect(star)->setAnchor({1, 0.5f}, {-right - kStarSize * 0.5f, 0}, {kStarSize, kStarSize});
        if (auto* img = star->getComponent<UIImage>()) {
            img->preserveAspect = true;
            img->raycastTarget = false;
        }
        right += kStarSize + 2;
    }
}

}  // namespace

void StatsPanel::showPopup() {
    refresh();
    Popup::showPopup();
}

void StatsPanel::refresh() {
    for (const ModeRow& row : rows) {
        // The daily challenge has no mode number in PlayStats; its counters come straight from its
        // own storage keys.
        const bool daily = row.mode == kDailyRow;
        const int32_t played =
            daily ? platform::Storage::getInt(DailyChallenge::key_played, 0) : PlayStats::played(row.mode);
        const int32_t won =
            daily ? platform::Storage::getInt(DailyChallenge::key_won, 0) : PlayStats::won(row.mode);
        if (row.played) row.played->text = std::to_string(played);
        if (row.won) row.won->text = std::to_string(won);
    }
    if (pairs) pairs->text = Texts::format("stats.pairs", {PlayStats::pairs()});
    if (playTime)
        playTime->text = Texts::format("stats.time", {PlayStats::durationText(PlayStats::playSeconds())});
    if (streak) {
        // Until today's challenge is played, streakOn() counts the run that ended yesterday, so
        // the streak does not drop to 0 at midnight.
        const int32_t now = DailyChallenge::streakOn(DailyChallenge::today());
        streak->text = Texts::format("stats.streak", {now, DailyChallenge::bestStreak()});
    }
    if (!levelList) return;
    // Destroying is deferred to the frame's end; the fresh lines replace the old ones then.
    for (const auto& child : levelList->children()) GameObject::destroy(child.get());
    // Counts the lines added, not the levels visited, so skipped levels leave no gaps.
    int index = 0;
    for (const int32_t mode :
         {Const::GAME_MODE_NORMAL, Const::GAME_MODE_HARD1, Const::GAME_MODE_HARD2, Const::GAME_MODE_EVENT}) {
        const int32_t levels = GameStatic::modeRow(mode).maxLevel;
        for (int32_t level = 1; level <= levels; ++level) {
            const auto best = PlayStats::bestTime(mode, level);
            // Stars are kept for the normal mode's levels.
            const int32_t stars = mode == Const::GAME_MODE_NORMAL ? Save::getNumberStarLevel(level) : 0;
            if (!best && stars <= 0) continue;
            addLine(levelList, index++, Texts::format("stats.level_line", {modeName(mode), level}), stars,
                    best ? clockText(*best) : "");
        }
    }
    if (index == 0) addLine(levelList, index++, Texts::get("stats.none"), 0, "");
    // The content's height follows the number of lines: 3 lines give 3 * 40 + 8 = 128.
    ui::rect(levelList)->sizeDelta.y = kLineHeight * static_cast<float>(index) + 8;
}
