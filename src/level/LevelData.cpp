/*
 * Turns a level number and mode into a resource path, reads that JSON file and fills the record's
 * times and lists. Structural problems throw LevelLoadError, while single values out of range go
 * through one LevelRanges object, which bounds them or drops their entry and is reported at the
 * end. The constructors that take a level run the whole load, so a failure means no object is
 * created. The combined stone-and-frozen list is filled during the load and can be rebuilt later
 * from the two fixed lists.
 */
#include "level/LevelData.h"

#include <nlohmann/json.hpp>

#include "level/CurrentGame.h"
#include "level/LevelRanges.h"
#include "level/LevelValue.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "common/StringUtils.h"

using nlohmann::json;

namespace {
// The bound still holds for 1000 itself; 1001 is the first level that passes it.
constexpr int32_t kSpecialLevelsFrom = 1000;  // levels above this bypass the mode's bound

// A missing or unreadable coordinate becomes 0, so an empty object gives the cell (0, 0).
Vec2 cellOf(const json& entry) {
    return Vec2(LevelValue::wholeNumber(entry, StringUtils::row),
                LevelValue::wholeNumber(entry, StringUtils::col));
}

// The array under `key`, or null when the key is missing (or null). Anything else that is not an
// array, or an entry that is not an object, cannot be read.
const json* arrayOf(const json& root, const std::string& key, const std::string& path) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw LevelLoadError(path, "\"" + key + "\" is not a list");
    for (const json& entry : *it)
        if (!entry.is_object()) throw LevelLoadError(path, "an entry of \"" + key + "\" is not an object");
    // Points into `root`, so the result is usable only while that document lives and stays
    // unchanged.
    return &*it;
}

// "reward 2 \"number\"": an entry of a list (counted from 1) and one of its values.
std::string entryName(const std::string& list, size_t index, const std::string& key) {
    // The index is counted from 0 by the callers: index 1 of "reward" is named as reward 2 in the
    // warning.
    return list + " " + std::to_string(index + 1) + " \"" + key + "\"";
}

// Unlike the other numbers of the file, a time has no default: reading it as 0 would hide a broken
// level. A text such as "120" counts as a number here.
float timeOf(const json& root, const std::string& key, const std::string& path) {
    auto it = root.find(key);
    if (it == root.end()) throw LevelLoadError(path, "missing time value \"" + key + "\"");
    const auto v = LevelValue::parseDecimal(*it);
    if (!v) throw LevelLoadError(path, "time value \"" + key + "\" is not a number");
    return *v;
}
}  // namespace

// The other constructors delegate to this one, so the shared frozen list exists before a load
// fills it.
LevelData::LevelData() : list_block_frozen_fixed(std::make_shared<std::vector<Vec2>>()) {}

LevelData::LevelData(int32_t level) : LevelData() {
    load(level, CurrentGame::currentMode);
}

LevelData::LevelData(int32_t level, int32_t mode) : LevelData() {
    load(level, mode);
}

// Pure check and path building, with no file access. With maxLevel 50, level 50 gives a path, 51
// throws and 1001 passes the first test.
std::string LevelData::resourcePath(int32_t level, int32_t mode, int32_t maxLevel) {
    if (!(level > kSpecialLevelsFrom || level <= maxLevel))
        throw LevelLoadError("", "level " + std::to_string(level) + " is past the last level " +
                                     std::to_string(maxLevel) + " of mode " + std::to_string(mode));
    // Zero and negative levels pass the test above, since they are below maxLevel; stopping them
    // here also keeps the event index below from going under 0.
    if (level < 1) throw LevelLoadError("", "level " + std::to_string(level) + " is not a level number");
    switch (mode) {
        case Const::GAME_MODE_NORMAL:
            return "Level/NormalMode/level" + std::to_string(level);
        case Const::GAME_MODE_HARD1:
            return "Level/HardMode1/level" + std::to_string(level);
        case Const::GAME_MODE_HARD2:
            return "Level/HardMode2/level" + std::to_string(level);
        // An event level is a position, counted from 1, in the event list, whose entries are level
        // numbers of the second hard mode. With the list {40, 7}, level 2 opens level7. The size
        // test is needed besides maxLevel because levels above 1000 skip that bound.
        case Const::GAME_MODE_EVENT: {
            const auto& events = GameConfig::list_level_event;
            if (level > static_cast<int32_t>(events.size()))
                throw LevelLoadError("",
                                     "event level " + std::to_string(level) + " is not in the event list");
            return "Level/HardMode2/level" + std::to_string(events[static_cast<size_t>(level - 1)]);
        }
        default:
            throw LevelLoadError("", "unknown mode " + std::to_string(mode));
    }
}

// The bound comes from the session's maxLevel even when the mode is passed in, so maxLevel has to
// match that mode before the call.
void LevelData::load(int32_t level, int32_t mode) {
    platform::Log::debug("level :: " + std::to_string(level) + " - mode :: " + std::to_string(mode) +
                         " - maxLevel :: " + std::to_string(CurrentGame::maxLevel));
    const std::string path = resourcePath(level, mode, CurrentGame::maxLevel);
    platform::Log::debug("currentLevel :: " + std::to_string(level));
    platform::Log::debug("currentMode :: " + std::to_string(CurrentGame::currentMode));
    const auto text = platform::Resources::loadText(path);
    if (!text) throw LevelLoadError(path, "no such resource");
    loadFromText(*text, path);
}

void LevelData::clearLists() {
    list_auto_gen.clear();
    list_block_piece_fixed.clear();
    list_block_stone_fixed.clear();
    list_block_stone_moving.clear();
    if (!list_block_frozen_fixed) list_block_frozen_fixed = std::make_shared<std::vector<Vec2>>();
    // Emptied in place, not replaced: whoever shares this list keeps seeing the record's cells. A
    // new list would cut that link.
    list_block_frozen_fixed->clear();
    list_block_stone_and_frozen.clear();
    list_constraint.clear();
    list_reward.clear();
}

// The text is parsed before the lists are cleared, so a text that is not a JSON object leaves the
// record as it was. An error found after that point leaves it partly filled.
void LevelData::loadFromText(const std::string& text, const std::string& path) {
    // Parsing without exceptions yields a discarded value on bad syntax, which the next line turns
    // into a LevelLoadError.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw LevelLoadError(path, "the text is not a JSON object");
    clearLists();

    time_dead = timeOf(root, StringUtils::time_dead, path);
    time_star1 = timeOf(root, StringUtils::time_star_1, path);
    time_star2 = timeOf(root, StringUtils::time_star_2, path);
    time_star3 = timeOf(root, StringUtils::time_star_3, path);

    LevelRanges ranges(path);
    if (const json* list = arrayOf(root, StringUtils::piece_fixed, path))
        for (size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            // A missing id reads as 0, which is a valid kind, so such an entry is kept as kind 0.
            const int32_t kind = LevelValue::wholeNumber(e, StringUtils::id);
            if (!ranges.accept(kind, 0, GameConfig::total_tile_kind - 1, entryName("piece_fixed", i, "id")))
                continue;
            list_block_piece_fixed.push_back({LevelValue::wholeNumber(e, StringUtils::row),
                                              LevelValue::wholeNumber(e, StringUtils::col), kind});
        }
    if (const json* list = arrayOf(root, StringUtils::stones_fixed, path))
        for (const json& e : *list) {
            list_block_stone_fixed.push_back(cellOf(e));
            // Stones and ice also go into the combined list, stones first, the same order
            // loadListBlockStoneAndFrozen(true, true) produces. Moving stones stay out of it.
            list_block_stone_and_frozen.push_back(cellOf(e));
        }
    if (const json* list = arrayOf(root, StringUtils::stones_moving, path))
        for (const json& e : *list) list_block_stone_moving.push_back(cellOf(e));
    if (const json* list = arrayOf(root, StringUtils::frozens_fixed, path))
        for (const json& e : *list) {
            list_block_frozen_fixed->push_back(cellOf(e));
            list_block_stone_and_frozen.push_back(cellOf(e));
        }
    if (const json* list = arrayOf(root, StringUtils::constraint, path))
        for (size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            // A missing corner counts as (0, 0), so a rule without corners covers just that cell.
            auto corner = [&](const std::string& key) {
                auto it = e.find(key);
                return it == e.end() ? Vec2(0, 0) : cellOf(*it);
            };
            const int32_t direction = LevelValue::wholeNumber(e, StringUtils::direction);
            if (!ranges.accept(direction, Const::DIRECTION_LEFT, Const::DIRECTION_DOWN,
                               entryName("constraint", i, "direction")))
                continue;
            list_constraint.emplace_back(direction, corner(StringUtils::cell1), corner(StringUtils::cell2));
        }
    if (const json* list = arrayOf(root, StringUtils::reward, path))
        for (size_t i = 0; i < list->size(); ++i) {
            RewardData reward((*list)[i]);
            if (!ranges.accept(reward.type, Const::REWARD_HINT, Const::REWARD_ENERGY, entryName("reward", i, "type")))
                continue;
            // The type decides whether the reward stays; its other values are only bounded, so a
            // number of 25 is kept as 10 and a negative one as 0.
            reward.number = ranges.bound(reward.number, 0, LevelRanges::kMaxRewardNumber,
                                         entryName("reward", i, "number"));
            // The pairs hold pointers to the reward's own fields, so each bounded chance is
            // written back into it: 75 becomes 60. The digit completes the key's name for the
            // warning.
            for (auto [chance, digit] : {std::pair{&reward.probability0, '0'}, std::pair{&reward.probability1, '1'},
                                         std::pair{&reward.probability2, '2'}, std::pair{&reward.probability3, '3'}})
                *chance = ranges.bound(*chance, 0, LevelRanges::kMaxChance,
                                       entryName("reward", i, StringUtils::probability + digit));
            list_reward.push_back(reward);
        }
    if (const json* list = arrayOf(root, StringUtils::auto_gen, path))
        for (size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            const int32_t type = LevelValue::wholeNumber(e, StringUtils::type);
            if (!ranges.accept(type, Const::NOT_AUTO_GEN, Const::AUTO_GEN_FROZEN_AND_PIECE,
                               entryName("auto_gen", i, "type")))
                continue;
            auto seconds = [&](const std::string& key) {
                return ranges.bound(LevelValue::decimalNumber(e, key), 0.0f, LevelRanges::kMaxSpawnerSeconds,
                                    entryName("auto_gen", i, key));
            };
            // Read into a local first because the order in which call arguments are evaluated is
            // not fixed; this way the wait is noted before the run time.
            const float wait = seconds(StringUtils::time_gen_wait);
            list_auto_gen.emplace_back(type, wait, seconds(StringUtils::time_gen));
        }
    // Reached only when the whole file was read; a load that throws gives its error and no range
    // warning.
    ranges.report();
}

// Copies the cells as they are now, so later changes to the fixed lists show up here only after
// another call.
void LevelData::loadListBlockStoneAndFrozen(bool hasStone, bool hasFrozen) {
    list_block_stone_and_frozen.clear();
    if (hasStone)
        list_block_stone_and_frozen.insert(list_block_stone_and_frozen.end(), list_block_stone_fixed.begin(),
                                           list_block_stone_fixed.end());
    if (hasFrozen && list_block_frozen_fixed)
        list_block_stone_and_frozen.insert(list_block_stone_and_frozen.end(),
                                           list_block_frozen_fixed->begin(), list_block_frozen_fixed->end());
}
