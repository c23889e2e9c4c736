#include "session/DailyChallenge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/DaySet.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "common/Texts.h"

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

// The day of a record's "yyyy-mm-dd" key.
std::optional<DailyChallenge::Day> recordDay(const std::string& date) {
    int y = 0, m = 0, d = 0;
    char end = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d%c", &y, &m, &d, &end) != 3) return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    return DailyChallenge::dayOf(y, m, d);
}

// The played days of an older store: the last played day with the streak before it, and every
// day of the records.
DaySet olderPlayedDays() {
    DaySet days;
    const nlohmann::json records = readRecords();
    for (const auto& [date, rec] : records.items())
        if (const auto day = recordDay(date); day && rec.is_object() && rec.value("plays", 0) > 0)
            days.add(*day);
    if (const auto last = storedDay(DailyChallenge::key_last_played))
        days.addRun(*last - std::max(1, Storage::getInt(DailyChallenge::key_streak, 1)) + 1, *last);
    return days;
}

// The paid days of an older store, which kept only the last one, or of a store whose paid days
// are unreadable: every won day of the records was paid (or, under the older rule, could no
// longer be), and the days before the oldest one known are not known, so they pay nothing.
DaySet olderPaidDays() {
    DaySet days;
    std::optional<DailyChallenge::Day> oldest = storedDay(DailyChallenge::key_last_paid);
    if (oldest) days.add(*oldest);
    const nlohmann::json records = readRecords();
    for (const auto& [date, rec] : records.items()) {
        const auto day = recordDay(date);
        if (!day) continue;
        oldest = std::min(oldest.value_or(*day), *day);
        if (rec.is_object() && rec.value("stars", 0) > 0) days.add(*day);
    }
    if (oldest) days.forgetBefore(*oldest);
    return days;
}

DaySet readDays(const std::string& key, DaySet (*older)()) {
    if (!Storage::hasKey(key)) return older();
    if (auto days = DaySet::fromJson(Storage::getString(key, ""))) return *days;
    platform::Log::error("Daily challenge: the stored days (" + key +
                         ") are unreadable; they are rebuilt from the records");
    return older();
}

int32_t clampStreak(int64_t days) {
    return static_cast<int32_t>(std::clamp<int64_t>(days, 0, INT32_MAX));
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

std::string DailyChallenge::shareText(const Result& result) {
    static const std::string kStarOn = "\u2605", kStarOff = "\u2606";
    const int32_t stars = std::clamp(result.stars, 0, 3);
    std::string starText;
    for (int32_t k = 0; k < 3; ++k) starText += k < stars ? kStarOn : kStarOff;
    const int32_t seconds = std::max(0, result.seconds);
    char clock[24];
    std::snprintf(clock, sizeof clock, "%d:%02d", seconds / 60, seconds % 60);
    return Texts::format("daily.share",
                         {dateText(result.day), starText, clock, std::max(0, result.pairs), std::max(0, result.streak)});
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
    const DaySet played = readDays(key_played_days, olderPlayedDays);
    const int64_t run = played.runEndingAt(day);
    return clampStreak(run > 0 ? run : played.runEndingAt(day - 1));
}

int32_t DailyChallenge::bestStreak() {
    return std::max(0, Storage::getInt(key_best_streak, 0));
}

DailyChallenge::Outcome DailyChallenge::finish(Day day, bool won, float seconds, int32_t stars) {
    Outcome out;
    DaySet played = readDays(key_played_days, olderPlayedDays);
    DaySet paid = readDays(key_paid_days, olderPaidDays);
    played.add(day);
    const int32_t streak = clampStreak(played.runEndingAt(day));
    Storage::setString(key_played_days, played.toJson());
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
        if (paid.knows(day) && !paid.contains(day)) {
            out.coins = rewardCoins(stars, streak);
            paid.add(day);
        }
    }
    Storage::setString(key_paid_days, paid.toJson());
    // The day sets hold what the older keys told.
    for (const std::string& older : {key_last_played, key_streak, key_last_paid}) Storage::deleteKey(older);
    // The coin writer persists: the records, the day sets and the coins go in one commit.
    if (out.coins > 0) PlayerInfo::saveCoin(saturatingAdd(Save::getPlayerCoin(), out.coins));
    Save::persist();
    return out;
}
