/*
 * Turns a level record into a headless game by joining the rules' form of the level with an
 * optional countdown.
 */
#include "HeadlessLevel.h"

#include <optional>

#include "common/GameConfig.h"
#include "level/RulesLevel.h"

namespace HeadlessLevel {

rules::Level rulesOf(const LevelData& data) {
    return rulesLevelOf(data, GameConfig::map_start_row, GameConfig::map_start_col, GameConfig::total_tile_kind);
}

HeadlessGame::Countdown countdownOf(const LevelData& data) {
    HeadlessGame::Countdown c;
    c.total = data.time_dead;
    // The numbering is reversed: the record's time_star3 becomes star1, the limit past which the
    // first of three stars is lost.
    c.star1 = data.time_star3;
    c.star2 = data.time_star2;
    c.star3 = data.time_star1;
    return c;
}

HeadlessGame start(const LevelData& data, uint32_t seed, bool timed) {
    std::optional<HeadlessGame::Countdown> countdown;
    if (timed) countdown = countdownOf(data);
    return HeadlessGame(rulesOf(data), seed, countdown);
}

}  // namespace HeadlessLevel
