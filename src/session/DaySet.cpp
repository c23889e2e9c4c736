/*
 * Keeps a set of days as a sorted vector of inclusive runs, so one binary search over the run ends
 * finds the only run that can hold a given day. add() grows, joins or inserts runs in place, while
 * addRun() and fromJson() append and leave normalize() to restore the order. These paths end in
 * trim(), which drops the oldest runs beyond the limit and moves knownFrom_ up to match.
 */
#include "session/DaySet.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// Days far outside any calendar a device can show are refused, so that no arithmetic overflows.
constexpr int64_t kDayLimit = int64_t{1} << 40;

bool plausible(int64_t day) {
    return day > -kDayLimit && day < kDayLimit;
}

}  // namespace

void DaySet::add(Day day) {
    // Past this check the day lies in a gap between runs, which the branches below rely on.
    if (!plausible(day) || contains(day)) return;
    // The first run that ends at or after the day before.
    auto it = std::lower_bound(runs_.begin(), runs_.end(), day - 1,
                               [](const std::pair<Day, Day>& run, Day d) { return run.second < d; });
    if (it != runs_.end() && it->second == day - 1) {
        // With runs [1,3] and [5,6], adding 4 makes the first [1,4]; it now touches [5,6], so it
        // becomes [1,6] and the second run goes.
        it->second = day;
        const auto next = it + 1;
        if (next != runs_.end() && next->first == day + 1) {
            it->second = next->second;
            runs_.erase(next);
        }
    } else if (it != runs_.end() && it->first == day + 1) {
        it->first = day;
    } else {
        // `it` is the first run after the day, or the end, so inserting here keeps the order.
        runs_.insert(it, {day, day});
    }
    trim();
}

void DaySet::addRun(Day first, Day last) {
    if (!plausible(first) || !plausible(last) || first > last) return;
    runs_.emplace_back(first, last);
    normalize();
}

bool DaySet::contains(Day day) const {
    const auto it = std::lower_bound(runs_.begin(), runs_.end(), day,
                                     [](const std::pair<Day, Day>& run, Day d) { return run.second < d; });
    return it != runs_.end() && it->first <= day;
}

bool DaySet::knows(Day day) const {
    return !knownFrom_ || day >= *knownFrom_;
}

int64_t DaySet::runEndingAt(Day day) const {
    const auto it = std::lower_bound(runs_.begin(), runs_.end(), day,
                                     [](const std::pair<Day, Day>& run, Day d) { return run.second < d; });
    // For a run [10,14] and day 12 the answer is 3: later days of the run do not count.
    if (it == runs_.end() || it->first > day) return 0;
    return day - it->first + 1;
}

void DaySet::forgetBefore(Day day) {
    if (!plausible(day)) return;
    // The boundary only moves forward, and the runs before it stay stored.
    if (!knownFrom_ || day > *knownFrom_) knownFrom_ = day;
}

void DaySet::normalize() {
    std::sort(runs_.begin(), runs_.end());
    std::vector<std::pair<Day, Day>> merged;
    for (const auto& run : runs_) {
        // The + 1 joins runs that merely touch, such as [1,3] and [4,6]; the max keeps [1,9] whole
        // when [2,4] follows.
        if (!merged.empty() && run.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    runs_ = std::move(merged);
    trim();
}

void DaySet::trim() {
    if (runs_.size() <= kRunsKept) return;
    runs_.erase(runs_.begin(), runs_.end() - static_cast<std::ptrdiff_t>(kRunsKept));
    forgetBefore(runs_.front().first);
}

std::string DaySet::toJson() const {
    nlohmann::json runs = nlohmann::json::array();
    for (const auto& [first, last] : runs_) runs.push_back({first, last});
    nlohmann::json j = {{"runs", runs}};
    if (knownFrom_) j["known_from"] = *knownFrom_;
    return j.dump();
}

std::optional<DaySet> DaySet::fromJson(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("runs") || !j["runs"].is_array())
        return std::nullopt;
    DaySet set;
    for (const auto& run : j["runs"]) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_number_integer())
            return std::nullopt;
        const Day first = run[0].get<Day>(), last = run[1].get<Day>();
        if (!plausible(first) || !plausible(last) || first > last) return std::nullopt;
        set.runs_.emplace_back(first, last);
    }
    // This may trim and set a boundary of its own; of that and the stored one, the later wins.
    set.normalize();
    if (const auto it = j.find("known_from"); it != j.end()) {
        if (!it->is_number_integer()) return std::nullopt;
        set.forgetBefore(it->get<Day>());
    }
    return set;
}
