#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The daily challenge: one board a day, the same for every player on that date. The date alone
// picks a normal-mode level of medium difficulty and the seed of its deal. A day can be played
// any number of times; its best time and stars are kept, days played in a row make a streak, and
// the first win of a day pays coins from one table by stars and streak. The days paid are kept
// (the latest 400 at least), so each calendar day pays at most once whatever the device clock
// does, and a day paid while the clock was ahead stays paid without blocking the days before it.
class DailyChallenge {
  public:
    // A calendar day as a count of days since 1970-01-01.
    using Day = int64_t;

    // The medium designs of the normal mode: one movement rule up to ice, no spawners.
    static constexpr int32_t kFirstLevel = 6;
    static constexpr int32_t kLastLevel = 22;

    // Store keys.
    static inline const std::string key_played_days = "daily_played_days";  // DaySet JSON
    static inline const std::string key_paid_days = "daily_paid_days";      // DaySet JSON
    static inline const std::string key_best_streak = "daily_best_streak";
    // What older stores kept instead of the day sets: read while the sets are not there yet.
    static inline const std::string key_last_played = "daily_last_played";  // Day + 1, 0 = never
    static inline const std::string key_streak = "daily_streak";
    static inline const std::string key_last_paid = "daily_last_paid";  // Day + 1, 0 = never
    static inline const std::string key_played = "daily_played";
    static inline const std::string key_won = "daily_won";
    static inline const std::string key_records = "daily_records";  // JSON {"yyyy-mm-dd": {...}}
    // Days kept in the records; older ones are dropped.
    static constexpr int32_t kRecordsKept = 62;

    static Day dayOf(int year, int month, int day);
    // The player's local calendar day.
    static Day today();
    // "yyyy-mm-dd".
    static std::string dateText(Day day);

    static int32_t levelFor(Day day);
    static uint32_t seedFor(Day day);
    // Coins for a won day by its stars (1 .. 3) and the streak including that day.
    static int32_t rewardCoins(int32_t stars, int32_t streak);

    struct Record {
        float bestSeconds = 0;  // shortest time of a won game; 0 when the day was not won
        int32_t stars = 0;
        int32_t plays = 0;
    };
    static std::optional<Record> recordOf(Day day);
    // The streak as it stands on `day`: the days played in a row that end on `day`, or on the day
    // before when `day` is not played yet (0 when neither is). Later days do not count.
    static int32_t streakOn(Day day);
    static int32_t bestStreak();

    struct Outcome {
        int32_t coins = 0;   // coins paid for this game (0 when the day was paid before)
        int32_t streak = 0;  // the days played in a row that end with this game's day
        bool newBest = false;
    };
    // Records a finished game of `day` (won or lost) and pays its coins, in one commit.
    static Outcome finish(Day day, bool won, float seconds, int32_t stars);

    // A won game as the player passes it on: the day and what was played, nothing about the player.
    struct Result {
        Day day = 0;
        int32_t stars = 0;    // 0 .. 3
        int32_t seconds = 0;  // the time the game took
        int32_t pairs = 0;    // pairs taken
        int32_t streak = 0;
    };
    // The result's share line in the current language, e.g.
    // "Twinlink daily 2026-12-31 ★★★ 1:42 · 64 pairs · streak 5" (the stars as black and white
    // star characters: the line leaves the game, so it is never drawn with the game's font).
    static std::string shareText(const Result& result);
};
