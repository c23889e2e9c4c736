/*
 * Keeps numbers from a level file within limits and collects what had to be changed. Bounding and
 * accepting both hand a description of each bad value to one note store, and the report turns that
 * store into a single log line. One object serves one file, since its count and notes are never
 * reset.
 */
#include "level/LevelRanges.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace {
constexpr size_t kNamedInReport = 5;  // a damaged file may hold any number of bad values

// Whole values print without decimals, 5000 rather than 5000.000000. The size limit keeps the cast
// within range and leaves infinity to the last line.
std::string numberText(float v) {
    if (std::isnan(v)) return "nan";
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}
}  // namespace

int32_t LevelRanges::bound(int32_t value, int32_t lo, int32_t hi, const std::string& what) {
    const int32_t kept = std::clamp(value, lo, hi);
    if (kept != value) note(what + " " + std::to_string(value) + " -> " + std::to_string(kept));
    return kept;
}

float LevelRanges::bound(float value, float lo, float hi, const std::string& what) {
    // NaN fails every comparison, so clamp would pass it through; it becomes the lower limit and
    // is noted.
    const float kept = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    if (kept != value) note(what + " " + numberText(value) + " -> " + numberText(kept));
    return kept;
}

bool LevelRanges::accept(int32_t value, int32_t lo, int32_t hi, const std::string& what) {
    if (value >= lo && value <= hi) return true;
    note(what + " " + std::to_string(value) + " (left out)");
    return false;
}

void LevelRanges::note(const std::string& text) {
    ++count_;
    if (first_.size() < kNamedInReport) first_.push_back(text);
}

void LevelRanges::report() const {
    if (count_ == 0) return;
    std::string line = path_ + ": " + std::to_string(count_) + " value" + (count_ == 1 ? "" : "s") +
                       " out of range";
    for (size_t i = 0; i < first_.size(); ++i) line += (i == 0 ? ": " : "; ") + first_[i];
    // With seven bad values, five are named and the line ends in "and 2 more".
    if (count_ > first_.size()) line += "; and " + std::to_string(count_ - first_.size()) + " more";
    platform::Log::warning(line);
}
