/*
 * Wipes the stored progress but leaves the coins that the purchase log shows as bought. coinsKept
 * weighs the log's sum against the balance, and both the confirmation text and run take their
 * figure from it. run stages all deletions, resets the game state held in memory and writes the
 * new balance; the counter increase after that commits the lot.
 */
#include "session/ProgressReset.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/DailyChallenge.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/PlayStats.h"
#include "session/Save.h"
#include "common/Texts.h"

using platform::Storage;

namespace {

// Level numbers whose per-level keys are cleared: every level of every mode, and the tutorial's.
constexpr int kLevelKeysUpTo = 200;
constexpr int kTutorialLevel = 9001;
constexpr int kModes = 4;
constexpr int kItemTypes = ItemController::kTypes;
constexpr int kEventIdsUpTo = 100;

// Keys with one fixed name; the numbered families are deleted by the loops in run. The purchase
// log is left out on purpose: paidCoins needs it again at the next reset.
std::vector<std::string> singleKeys() {
    return {Save::key_level_lock,
            Save::key_high_score,
            Save::key_high_score_event,
            Save::key_event_id,
            Save::key_number_level_pass,
            Save::key_game_mode,
            Save::key_current_level,
            Save::key_current_score,
            Save::key_current_level_event,
            Save::key_current_score_event,
            Save::key_map_data,
            Save::key_map_data_event,
            Save::key_can_continue,
            Save::key_can_continue_event,
            Save::key_count_play_again,
            Save::key_count_play_event_again,
            Save::key_energy_clock,
            Save::key_energy_clock_event,
            Save::key_time_energy,
            Save::key_time_energy_event,
            Save::key_log_level_data,
            Save::key_log_use_coin_data,
            PlayStats::key_pairs,
            PlayStats::key_play_seconds,
            DailyChallenge::key_played_days,
            DailyChallenge::key_paid_days,
            DailyChallenge::key_last_played,
            DailyChallenge::key_streak,
            DailyChallenge::key_best_streak,
            DailyChallenge::key_last_paid,
            DailyChallenge::key_played,
            DailyChallenge::key_won,
            DailyChallenge::key_records};
}

// Only the best time is kept per mode, so one level number means 3 + 4 = 7 deletions. They are
// staged, not committed.
void clearLevelKeys(int level) {
    Storage::deleteKey(Save::key_best_score + std::to_string(level));
    Storage::deleteKey(Save::key_number_star_level + std::to_string(level));
    Storage::deleteKey(Save::key_count + std::to_string(level));
    for (int mode = 0; mode < kModes; ++mode) Storage::deleteKey(PlayStats::bestTimeKey(mode, level));
}

}  // namespace

int32_t ProgressReset::paidCoins() {
    int64_t sum = 0;
    for (const auto& entry : GameStatic::getLogBuyCoinData()) {
        if (!entry.is_object() || !entry.contains("coin_add")) continue;
        const auto& v = entry["coin_add"];
        // The log keeps its numbers as texts.
        if (v.is_number_integer()) {
            // A negative entry counts as 0, so it can't lower what other purchases added.
            sum += std::max<int64_t>(0, v.get<int64_t>());
        } else if (v.is_string()) {
            // std::stoll throws on text without a leading number and on one out of range. Such an
            // entry is logged and adds nothing, and the sum goes on with the next: "500", "abc",
            // "200" give 700.
            try {
                sum += std::max<int64_t>(0, std::stoll(v.get<std::string>()));
            } catch (const std::exception&) {
                platform::Log::error("Reset: a purchase log entry has an unreadable coin count");
            }
        }
        // Held at INT_MAX so that the cast to 32 bits at the end keeps the value.
        sum = std::min<int64_t>(sum, INT_MAX);
    }
    return static_cast<int32_t>(sum);
}

int32_t ProgressReset::coinsKept() {
    // Bought coins that were already spent don't come back: with 500 bought, a balance of 800
    // leaves 500 and a balance of 300 leaves 300.
    return std::min(std::max(0, Save::getPlayerCoin()), paidCoins());
}

std::string ProgressReset::confirmationText() {
    const int32_t now = std::max(0, Save::getPlayerCoin()), kept = coinsKept();
    std::string text = Texts::get("reset.lose");
    // With a balance of 800 and 500 bought, the text names 300 coins lost and 500 kept. A line
    // whose figure would be 0 is left out.
    if (now > kept) text += Texts::format("reset.lose_coins", {now - kept});
    text += Texts::get("reset.lose_end");
    if (kept > 0) text += Texts::format("reset.keep_coins", {kept});
    return text + Texts::get("reset.keep_end");
}

void ProgressReset::run() {
    const int32_t kept = coinsKept();
    for (const std::string& key : singleKeys()) Storage::deleteKey(key);
    for (int level = 1; level <= kLevelKeysUpTo; ++level) clearLevelKeys(level);
    clearLevelKeys(kTutorialLevel);
    for (int id = 0; id <= kEventIdsUpTo; ++id)
        Storage::deleteKey(Save::key_high_score_event + std::to_string(id));
    for (int mode = 0; mode < kModes; ++mode) {
        Storage::deleteKey(PlayStats::playedKey(mode));
        Storage::deleteKey(PlayStats::wonKey(mode));
    }
    for (int type = 0; type < kItemTypes; ++type) {
        Storage::deleteKey(Save::key_num_item_type + std::to_string(type));
        Storage::deleteKey(Save::key_num_item_type_event + std::to_string(type));
    }
    // The state in memory must go too, or code that reads GameStatic would carry on with the old
    // game.
    GameStatic::mapData.reset();
    GameStatic::maxLevel = 0;
    GameStatic::currentScore = 0;
    GameStatic::dailyDay.reset();
    GameStatic::dealSeed.reset();
    // The coin writer persists: the cleared keys and the new balance go in one commit.
    Storage::setInt(Save::key_player_coin, kept);
    // Has to come after the deletions and the balance, since anything staged later waits for
    // another commit. The counter is not among the deleted keys, so it keeps rising across resets.
    Save::increaseClientCoinVersion();
    ItemController::change();
    platform::Log::debug("Reset progress: kept " + std::to_string(kept) + " coins bought");
}
