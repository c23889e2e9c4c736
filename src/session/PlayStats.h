#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The player's statistics, kept in the store: games played and won per mode, the best time of each
// won level, pairs taken and the total time on the board. The writers put their values into the
// store's open transaction; they reach the disk with the game's next commit.
class PlayStats {
  public:
    static std::string playedKey(int32_t mode) { return "stats_played_" + std::to_string(mode); }
    static std::string wonKey(int32_t mode) { return "stats_won_" + std::to_string(mode); }
    static std::string bestTimeKey(int32_t mode, int32_t level) {
        return "stats_best_time_" + std::to_string(mode) + "_" + std::to_string(level);
    }
    static inline const std::string key_pairs = "stats_pairs";
    static inline const std::string key_play_seconds = "stats_play_seconds";

    // A finished game of a level: won, or lost for good (a recovered loss goes on playing).
    static void recordGame(int32_t mode, int32_t level, bool won, int32_t seconds);
    static void addPair();
    // Time on the board; whole seconds are stored as they accumulate.
    static void addPlayTime(float seconds);

    static int32_t played(int32_t mode);
    static int32_t won(int32_t mode);
    // Best time of a won level in seconds; nothing when the level was never won.
    static std::optional<int32_t> bestTime(int32_t mode, int32_t level);
    static int32_t pairs();
    static int64_t playSeconds();
    // "2 h 05 min", "12 min", "45 s".
    static std::string durationText(int64_t seconds);

  private:
    static inline float pendingSeconds_ = 0;
};
