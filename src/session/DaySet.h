#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A set of calendar days (counts of days since 1970-01-01), kept as runs of consecutive days so
// that years of daily play stay a few numbers. Only the latest kRunsKept runs are kept; the days
// before the oldest kept one are then no longer known. A set can also start with days before a
// given one unknown (one read from an older, less detailed record).
class DaySet {
  public:
    using Day = int64_t;
    // At least this many of the latest days are always known.
    static constexpr size_t kRunsKept = 400;

    void add(Day day);
    // Adds every day from `first` to `last`.
    void addRun(Day first, Day last);
    bool contains(Day day) const;
    // False for a day before the known ones: whether it is in the set cannot be told.
    bool knows(Day day) const;
    // The number of days of the set in a row that end with `day` (0 when `day` is not in it).
    int64_t runEndingAt(Day day) const;
    // Every day before `day` counts as unknown.
    void forgetBefore(Day day);
    bool empty() const { return runs_.empty() && !knownFrom_; }

    // {"known_from": day, "runs": [[first, last], ...]}; "known_from" only when days are unknown.
    std::string toJson() const;
    // The set stored by toJson(); nullopt when the text is not one (runs out of order or
    // overlapping are repaired, not refused).
    static std::optional<DaySet> fromJson(const std::string& text);

  private:
    // Sorts and joins runs that overlap or touch, then trims.
    void normalize();
    void trim();
    std::vector<std::pair<Day, Day>> runs_;  // first and last day, ascending, apart by a gap
    std::optional<Day> knownFrom_;
};
