#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "rules/BoardGrid.h"

// The saved-game text: the board's id grid and frozen layer, its spawners with both clocks, and
// the remaining whole seconds of the level, as one JSON object
//   {"map_data":{"1":{"1":"-1", ...}, ...}, "map_frozen_data":{...}, "auto_gen":[ {...} ],
//   "current_time":"87"}
// Every scalar is the string of its decimal text. Objects are "{" + members joined by ", " + "}",
// each member "key":value with no spaces; arrays are "[ " + items joined by ", " + " ]".
//
// The writer and reader work over plain grids and records so they can be used (and tested)
// without a live board; the session and the board controller feed them.
class SavedGame {
  public:
    // One spawner, in the order of its members in the text.
    struct Spawner {
        float current_time = 0;        // the spawner's own elapsed time
        float current_clock_time = 0;  // the time of its countdown clock
        int32_t type = 0;
        float time_wait = 0;
        float time_run = 0;
        int32_t row = 0;
        int32_t col = 0;
    };

    // The text of a board: rows 1 .. rows-1 and, in each, columns 1 .. cols-1 of both grids
    // (the frame's last row and column included), the spawners in order, then the time. With
    // `logFrozen`, each frozen cell writes the debug line "frozen :: r - c".
    static std::string write(const BoardGrid<int32_t>& ids, const BoardGrid<int32_t>& frozen,
                             const std::vector<Spawner>& spawners, int32_t currentTime,
                             bool logFrozen = false);

    // A stored text with its "current_time" replaced (in place, every other member and the layout
    // unchanged); nullopt when the text is not a JSON object.
    static std::optional<std::string> withTime(const std::string& text, int32_t currentTime);

    // Parses a stored text. Nullopt, with the reason in `why`, when it is not valid JSON, not an
    // object, or its "map_data" / "map_frozen_data" members are not objects.
    static std::optional<nlohmann::ordered_json> parse(const std::string& text, std::string* why = nullptr);

    // Emits any JSON value in the layout above (strings with JSON escapes).
    static std::string dump(const nlohmann::ordered_json& node);

    // Scalar text of a 32-bit float: the shortest decimal that reads back to the same float.
    static std::string floatText(float value);

    // Readers. A member that is missing or not a number reads as 0; numbers may be JSON numbers
    // or strings holding decimal text.
    static int32_t readInt(const nlohmann::ordered_json& node, const std::string& key);
    static float readFloat(const nlohmann::ordered_json& node, const std::string& key);
    // The cell value grid[row][col] of "map_data" / "map_frozen_data" (0 when missing).
    static int32_t cell(const nlohmann::ordered_json& grid, int32_t row, int32_t col);
    // The spawner records of "auto_gen" (empty when missing or not an array).
    static std::vector<Spawner> spawners(const nlohmann::ordered_json& root);
    // Whether the root has a non-empty "auto_gen" array.
    static bool hasSpawners(const nlohmann::ordered_json& root);

    static inline const std::string key_map_data = "map_data";
    static inline const std::string key_map_frozen_data = "map_frozen_data";
    static inline const std::string key_auto_gen = "auto_gen";
    static inline const std::string key_current_time = "current_time";
};
