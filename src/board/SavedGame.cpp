/*
 * Builds the saved text by appending to one string and reads it back through the JSON library.
 * `write` lays out both grids, the spawners and the time with the small append helpers; `withTime`
 * later swaps just the time in such a text. Reading starts with `parse`, whose root then feeds
 * `spawners` and `hasSpawners`, while its grid members go to `cell`. Number reads end in
 * `numberOf`, so JSON numbers and strings of decimal text are treated alike and a bad value
 * becomes 0 instead of an error.
 */
#include "board/SavedGame.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/CharConv.h"
#include "platform/Log.h"
#include "rules/BoardText.h"

using nlohmann::ordered_json;

namespace {

// The longest 32-bit value, "-2147483648", takes 11 characters, so the buffer cannot run short and
// the error code can be ignored.
void appendInt(std::string& out, int32_t v) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

// "key":"value" with a key and value that need no escapes (digits, letters, '-', '.', '+').
void appendMember(std::string& out, const std::string& key, const std::string& value) {
    out += '"';
    out += key;
    out += "\":\"";
    out += value;
    out += '"';
}

void appendIntMember(std::string& out, const std::string& key, int32_t value) {
    out += '"';
    out += key;
    out += "\":\"";
    appendInt(out, value);
    out += '"';
}

// Calls itself for nested values; everything that is neither object nor array uses the library's
// own text. {"a":[1,2]} comes out as {"a":[ 1, 2 ]}, and an empty array as brackets with two
// spaces between them.
void dumpInto(std::string& out, const ordered_json& node) {
    if (node.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // The key is wrapped in a JSON value so that quotes and backslashes in it are escaped.
            out += ordered_json(it.key()).dump();
            out += ':';
            dumpInto(out, it.value());
        }
        out += '}';
    } else if (node.is_array()) {
        out += "[ ";
        bool first = true;
        for (const auto& item : node) {
            if (!first) out += ", ";
            first = false;
            dumpInto(out, item);
        }
        out += " ]";
    } else {
        out += node.dump();
    }
}

// A decimal text read in full as a double; nullopt when it is not one (or not finite).
std::optional<double> numberOfText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // A leading plus is skipped by hand because from_chars-style parsing does not take one; "+5"
    // reads as 5, while "+" and "+-5" are refused.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-') return std::nullopt;
    }
    double value = 0;
    auto [ptr, ec] = platform::fromChars(first, last, value);
    // The whole text must be used up, so "12abc" is not read as 12.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> numberOf(const ordered_json& node, const std::string& key) {
    if (!node.is_object()) return std::nullopt;
    auto it = node.find(key);
    if (it == node.end()) return std::nullopt;
    if (it->is_string()) return numberOfText(it->get_ref<const std::string&>());
    if (it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v)) return v;
    }
    return std::nullopt;
}

// Clamps before the cast, because converting a double outside the target range is undefined: 3e9
// becomes 2147483647.
int32_t toInt(double v) {
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);  // toward zero
}

}  // namespace

std::string SavedGame::floatText(float value) {
    // JSON has no number for infinity or NaN and the reader refuses both, so they are stored as
    // zero.
    if (!std::isfinite(value)) return "0";
    char buf[32];
    auto [end, ec] = platform::toChars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string SavedGame::write(const BoardGrid<int32_t>& ids, const BoardGrid<int32_t>& frozen,
                             const std::vector<Spawner>& spawners, int32_t currentTime, bool logFrozen) {
    const int32_t rows = ids.rows();
    const int32_t cols = ids.cols();
    if (logFrozen) {
        // Indices start at 1, as in the written grid; -1 marks a cell that is not frozen.
        for (int32_t r = 1; r <= rows - 1; ++r)
            for (int32_t c = 1; c <= cols - 1; ++c)
                if (frozen.inside(r, c) && frozen[r][c] != -1)
                    platform::Log::debug("frozen :: " + std::to_string(r) + " - " + std::to_string(c));
    }
    std::string out;
    // A rough size to save reallocations; a longer text still fits, since the string grows.
    out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols) * 20 + spawners.size() * 160 + 96);
    out += "{\"";
    out += key_map_data;
    out += "\":";
    rules::BoardText::appendGrid(out, ids, rows, cols);
    out += ", \"";
    out += key_map_frozen_data;
    out += "\":";
    // The frozen layer is written with the row and column counts of `ids`, not its own, so both
    // grids should have the same size.
    rules::BoardText::appendGrid(out, frozen, rows, cols);
    out += ", \"";
    out += key_auto_gen;
    out += "\":[ ";
    for (size_t i = 0; i < spawners.size(); ++i) {
        const Spawner& s = spawners[i];
        if (i > 0) out += ", ";
        out += '{';
        appendMember(out, "current_time", floatText(s.current_time));
        out += ", ";
        appendMember(out, "current_clock_time", floatText(s.current_clock_time));
        out += ", ";
        appendIntMember(out, "type", s.type);
        out += ", ";
        appendMember(out, "time_wait", floatText(s.time_wait));
        out += ", ";
        appendMember(out, "time_run", floatText(s.time_run));
        out += ", ";
        appendIntMember(out, "row", s.row);
        out += ", ";
        appendIntMember(out, "col", s.col);
        out += '}';
    }
    // The time has to stay the last member: the quick path of `withTime` works only on a text that
    // ends with it.
    out += " ], ";
    appendIntMember(out, key_current_time, currentTime);
    out += '}';
    return out;
}

std::optional<std::string> SavedGame::withTime(const std::string& text, int32_t currentTime) {
    // The writer puts "current_time" last: a valid text ending in "current_time":"<text>"} gets
    // its value replaced in place, without building the whole document.
    static const std::string member = "\"" + key_current_time + "\":\"";
    // The search runs from the back because spawner records hold a "current_time" too. For a text
    // ending in "current_time":"87"} `end` is the brace and `end - 1` the quote after 87.
    size_t end = text.find_last_not_of(" \t\r\n");
    const size_t at = text.rfind(member);
    // The value must run without another quote up to the one before the final brace, which shows
    // that the member found belongs to the root. The full validity check stands last, so it runs
    // only after the cheap tests pass.
    if (end != std::string::npos && text[end] == '}' && end >= 1 && text[end - 1] == '"' &&
        at != std::string::npos && at + member.size() <= end - 1 &&
        text.find('"', at + member.size()) == end - 1 && !text.empty() &&
        text.find_first_not_of(" \t\r\n") == text.find('{') && ordered_json::accept(text)) {
        std::string out = text.substr(0, at + member.size());
        out += std::to_string(currentTime);
        // Copies from the closing quote on, so the brace and any trailing white space survive.
        out.append(text, end - 1, std::string::npos);
        return out;
    }
    // Any other layout is parsed and emitted afresh by `dump`. A missing time member is added at
    // the end, since ordered_json keeps insertion order.
    ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    root[key_current_time] = std::to_string(currentTime);
    return dump(root);
}

std::optional<ordered_json> SavedGame::parse(const std::string& text, std::string* why) {
    // With exceptions switched off, bad input gives a discarded value, which is tested below.
    // Spawners and time are not checked here, as their readers cope with absence; `why` is left
    // untouched on success.
    ordered_json root = ordered_json::parse(text, nullptr, false);
    auto fail = [&](const char* reason) -> std::optional<ordered_json> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (root.is_discarded()) return fail("not valid JSON");
    if (!root.is_object()) return fail("not a JSON object");
    auto ids = root.find(key_map_data);
    if (ids == root.end() || !ids->is_object()) return fail("\"map_data\" is not an object");
    auto frozen = root.find(key_map_frozen_data);
    if (frozen == root.end() || !frozen->is_object()) return fail("\"map_frozen_data\" is not an object");
    return root;
}

std::string SavedGame::dump(const ordered_json& node) {
    std::string out;
    dumpInto(out, node);
    return out;
}

// Fractions are cut toward zero and large values clamped: "1.9" gives 1, "-1.9" gives -1.
int32_t SavedGame::readInt(const ordered_json& node, const std::string& key) {
    const auto v = numberOf(node, key);
    return v ? toInt(*v) : 0;
}

float SavedGame::readFloat(const ordered_json& node, const std::string& key) {
    const auto v = numberOf(node, key);
    if (!v) return 0.0f;
    // A value beyond the float range reads as 0, unlike `readInt`, which clamps to the nearest
    // limit.
    if (std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(*v);
}

// Grid keys are decimal texts, so row 2, column 3 is grid["2"]["3"]. A missing cell gives 0, which
// differs from the -1 that marks an unfrozen cell.
int32_t SavedGame::cell(const ordered_json& grid, int32_t row, int32_t col) {
    if (!grid.is_object()) return 0;
    auto it = grid.find(std::to_string(row));
    if (it == grid.end()) return 0;
    return readInt(*it, std::to_string(col));
}

std::vector<SavedGame::Spawner> SavedGame::spawners(const ordered_json& root) {
    std::vector<Spawner> out;
    if (!root.is_object()) return out;
    auto it = root.find(key_auto_gen);
    if (it == root.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        // Each array item yields a record, even one that is not an object; that one has zeros
        // throughout, so the count and order match the array.
        Spawner s;
        s.current_time = readFloat(item, "current_time");
        s.current_clock_time = readFloat(item, "current_clock_time");
        s.type = readInt(item, "type");
        s.time_wait = readFloat(item, "time_wait");
        s.time_run = readFloat(item, "time_run");
        s.row = readInt(item, "row");
        s.col = readInt(item, "col");
        out.push_back(s);
    }
    return out;
}

bool SavedGame::hasSpawners(const ordered_json& root) {
    if (!root.is_object()) return false;
    auto it = root.find(key_auto_gen);
    return it != root.end() && it->is_array() && !it->empty();
}
