/*
 * Keeps lifetime statistics as integers in Storage: games played and won per mode, best times per
 * level, pairs and play time. Writers go through increment() or keep a minimum, and readers treat
 * a missing or negative value as nothing recorded.
 */
#include "session/PlayStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/Storage.h"
#include "common/Texts.h"

using platform::Storage;

namespace {

// A negative stored value counts as 0. The sum is made in 64 bits and clamped, so a full counter
// stays at INT_MAX instead of wrapping.
void increment(const std::string& key, int64_t by = 1) {
    const int64_t v = int64_t{std::max(0, Storage::getInt(key, 0))} + by;
    Storage::setInt(key, static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)));
}

}  // namespace

void PlayStats::recordGame(int32_t mode, int32_t level, bool won, int32_t seconds) {
    increment(playedKey(mode));
    if (!won) return;
    increment(wonKey(mode));
    const std::string key = bestTimeKey(mode, level);
    const int stored = Storage::getInt(key, 0);
    // A time of 0 is never a best time. With 90 stored, 75 replaces it and 100 does not.
    if (seconds > 0 && (stored <= 0 || seconds < stored)) Storage::setInt(key, seconds);
}

void PlayStats::addPair() {
    increment(key_pairs);
}

void PlayStats::addPlayTime(float seconds) {
    // Written as a negation so that NaN is rejected too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    pendingSeconds_ += seconds;
    // Storage is written only for whole seconds: 0.6 and then 0.7 make 1.3, of which 1 is stored
    // and about 0.3 waits in memory.
    if (pendingSeconds_ < 1.0f) return;
    const float whole = std::floor(pendingSeconds_);
    pendingSeconds_ -= whole;
    increment(key_play_seconds, static_cast<int64_t>(whole));
}

int32_t PlayStats::played(int32_t mode) {
    return std::max(0, Storage::getInt(playedKey(mode), 0));
}

int32_t PlayStats::won(int32_t mode) {
    return std::max(0, Storage::getInt(wonKey(mode), 0));
}

std::optional<int32_t> PlayStats::bestTime(int32_t mode, int32_t level) {
    const int v = Storage::getInt(bestTimeKey(mode, level), 0);
    if (v <= 0) return std::nullopt;
    return v;
}

int32_t PlayStats::pairs() {
    return std::max(0, Storage::getInt(key_pairs, 0));
}

int64_t PlayStats::playSeconds() {
    return std::max(0, Storage::getInt(key_play_seconds, 0));
}

std::string PlayStats::durationText(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    if (seconds >= 3600) {
        char minutes[8];
        // Minutes within the hour, in two digits: 3725 seconds give 1 hour and "02".
        std::snprintf(minutes, sizeof minutes, "%02lld", static_cast<long long>(seconds / 60 % 60));
        return Texts::format("stats.hours", {static_cast<long long>(seconds / 3600), minutes});
    }
    if (seconds >= 60) return Texts::format("stats.minutes", {static_cast<long long>(seconds / 60)});
    return Texts::format("stats.seconds", {static_cast<long long>(seconds)});
}
