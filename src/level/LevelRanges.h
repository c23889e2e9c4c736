#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The ranges of a level file's values and the values of one file read outside them. A value past
// its range is bounded to it (a chance, a count, a time) or its entry is left out (an unknown
// kind or direction, which has no nearest meaning); the file is reported in one warning.
class LevelRanges {
  public:
    // Counted out of 60: 0 never gives a reward, 60 always does.
    static constexpr int32_t kMaxChance = 60;
    // A level's reward gives at most the smallest pack of an item the shop sells.
    static constexpr int32_t kMaxRewardNumber = 10;
    // A spawner's wait and clock run: an hour, far past any level's time limit.
    static constexpr float kMaxSpawnerSeconds = 3600.0f;

    explicit LevelRanges(std::string path) : path_(std::move(path)) {}

    // `value` bounded to [lo, hi]; `what` names it when it was outside.
    int32_t bound(int32_t value, int32_t lo, int32_t hi, const std::string& what);
    float bound(float value, float lo, float hi, const std::string& what);
    // Whether `value` lies in [lo, hi]; otherwise its entry, named by `what`, is left out.
    bool accept(int32_t value, int32_t lo, int32_t hi, const std::string& what);

    size_t count() const { return count_; }
    // One warning naming the file, how many values were out of range and the first of them.
    void report() const;

  private:
    void note(const std::string& text);

    std::string path_;
    size_t count_ = 0;
    std::vector<std::string> first_;
};
