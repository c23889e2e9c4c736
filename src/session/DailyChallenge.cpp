#include "session/DailyChallenge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"

using platform::Storage;

namespace {

// Coins by stars (rows 1 .. 3) and streak (columns: day 1, 2, 3, 4-6, 7 and more).
constexpr std::array<std::array<int32_t, 5>, 3> kRewardTable{{
    {{3, 4, 5, 6, 8}},
    {{5, 6, 7, 9, 12}},
    {{8, 10, 12, 15, 20}},
}};

int32_t streakColumn(int32_t streak) {
    if (streak <= 1) return 0;
    if (streak <= 3) return streak - 1;
    if (streak <= 6) return 3;
    return 4;
}

// Stored days are kept as day + 1 so that 0 reads as "never".
std::optional<DailyChallenge::Day> storedDay(const std::string& key) {
    const int v = Storage::getInt(key, 0);
    if (v <= 0) return std::nullopt;
    return static_cast<DailyChallenge::Day>(v) - 1;
}

void storeDay(const std::string& key, DailyChallenge::Day day) {
    Storage::setInt(key, static_cast<int>(std::clamp<int64_t>(day + 1, 1, INT32_MAX)));
}

nlohmann::json readRecords() {
    const std::string text = Storage::getString(DailyChallenge::key_records, "");
    if (text.empty()) return nlohmann::json::object();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        platform::Log::error("Daily challenge: stored records are unreadable and start anew");
        return nlohmann::json::object();
    }
    return j;
}

int32_t saturatingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

DailyChallenge::Day DailyChallenge::dayOf(int year, int month, int day) {
    // Days since 1970-01-01 of a proleptic Gregorian date (the era-based days-from-civil formula).
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DailyChallenge::Day DailyChallenge::today() {
    const platform::DateTime now = platform::Clock::localNow();
    return dayOf(now.year, now.month, now.day);
}

std::string DailyChallenge::dateText(Day day) {
    const platform::DateTime d = platform::DateTime::fromUnixUtc(day * 86400);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

int32_t DailyChallenge::levelFor(Day day) {
    // A stride prime to the pool size walks through every design before one comes back, and
    // neighbouring days get designs far apart in the list.
    constexpr int64_t count = kLastLevel - kFirstLevel + 1;
    const int64_t index = ((day * 7) % count + count) % count;
    return kFirstLevel + static_cast<int32_t>(index);
}

uint32_t DailyChallenge::seedFor(Day day) {
    // FNV-1a over the date text: stable across builds and machines.
    uint32_t h = 2166136261u;
    for (const char c : dateText(day)) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

int32_t DailyChallenge::rewardCoins(int32_t stars, int32_t streak) {
    if (stars < 1) return 0;
    return kRewardTable[static_cast<size_t>(std::min(stars, 3) - 1)]
                       [static_cast<size_t>(streakColumn(streak))];
}

std::optional<DailyChallenge::Record> DailyChallenge::recordOf(Day day) {
    const nlohmann::json all = readRecords();
    const auto it = all.find(dateText(day));
    if (it == all.end() || !it->is_object()) return std::nullopt;
    Record r;
    r.bestSeconds = it->value("best_time", 0.0f);
    r.stars = it->value("stars", 0);
    r.plays = it->value("plays", 0);
    return r;
}

int32_t DailyChallenge::streakOn(Day day) {
    const auto last = storedDay(key_last_played);
    if (!last) return 0;
    if (day - *last > 1) return 0;
    return std::max(0, Storage::getInt(key_streak, 0));
}

int32_t DailyChallenge::bestStreak() {
    return std::max(0, Storage::getInt(key_best_streak, 0));
}

DailyChallenge::Outcome DailyChallenge::finish(Day day, bool won, float seconds, int32_t stars) {
    Outcome out;
    const auto last = storedDay(key_last_played);
    int32_t streak = std::max(0, Storage::getInt(key_streak, 0));
    if (!last || day > *last + 1) {
        streak = 1;
    } else if (day == *last + 1) {
        streak = saturatingAdd(streak, 1);
    }
    // A day at or before the last played one (the same day, or a clock set back) leaves the
    // streak as it is.
    if (!last || day > *last) storeDay(key_last_played, day);
    Storage::setInt(key_streak, streak);
    if (streak > bestStreak()) Storage::setInt(key_best_streak, streak);
    out.streak = streak;

    nlohmann::json all = readRecords();
    nlohmann::json& rec = all[dateText(day)];
    if (!rec.is_object()) rec = nlohmann::json::object();
    rec["plays"] = saturatingAdd(rec.value("plays", 0), 1);
    if (won) {
        const float best = rec.value("best_time", 0.0f);
        if (best <= 0 || seconds < best) {
            rec["best_time"] = seconds;
            out.newBest = true;
        }
        rec["stars"] = std::max(rec.value("stars", 0), std::clamp(stars, 0, 3));
    }
    // Keep the latest days only: the keys are dates, so their order is the calendar's.
    while (all.size() > static_cast<size_t>(kRecordsKept)) all.erase(all.begin());
    Storage::setString(key_records, all.dump());

    Storage::setInt(key_played, saturatingAdd(Storage::getInt(key_played, 0), 1));
    if (won) {
        Storage::setInt(key_won, saturatingAdd(Storage::getInt(key_won, 0), 1));
        const auto paid = storedDay(key_last_paid);
        if (!paid || day > *paid) {
            out.coins = rewardCoins(stars, streak);
            storeDay(key_last_paid, day);
            // The coin writer persists: the record, the paid day and the coins go in one commit.
            PlayerInfo::saveCoin(saturatingAdd(Save::getPlayerCoin(), out.coins));
        }
    }
    Save::persist();
    return out;
}
