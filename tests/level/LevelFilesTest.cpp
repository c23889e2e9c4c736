// Checks of the shipped level files: every file of every mode is well-formed for the level
// reader and describes a board that the deal, the movement rules and the timer can use.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kRows = 10;  // grid rows, outer ring included
constexpr int kCols = 18;
// The ring takes one row or column off each side, so 8 rows by 16 columns are left: 128 cells.
constexpr int kPlayable = (kRows - 2) * (kCols - 2);
// Valid kind ids run from 0 to 35; levelProblems rejects a fixed tile outside that range.
constexpr int kKinds = 36;
// Two cells for each of the 36 kinds must stay free, so at most 128 - 72 = 56 cells may be taken.
constexpr int kMaxBlocked = kPlayable - 2 * kKinds;  // stones + crates + fixed tiles the deal can take

// The relative path depends on the working directory, so a run started elsewhere falls back to the
// source tree, if the build defined its path. Without either, the relative path comes back and the
// existence checks in the tests fail.
fs::path levelRoot() {
    fs::path local = fs::path("resources") / "Level";
    if (fs::exists(local)) return local;
#ifdef TWINLINK_SOURCE_DIR
    return fs::path(TWINLINK_SOURCE_DIR) / "resources" / "Level";
#else
    return local;
#endif
}

struct LevelFile {
    std::string mode;
    int number;
};

// The list is written out, not read from the disk, so a level that is missing shows up as a
// failing test instead of silently having no test. Adding or removing a level file means changing
// these ranges, because the folder test compares against them too.
std::vector<LevelFile> allLevelFiles() {
    std::vector<LevelFile> out;
    for (int i = 1; i <= 29; ++i) out.push_back({"NormalMode", i});
    out.push_back({"NormalMode", 9001});
    for (int i = 1; i <= 10; ++i) out.push_back({"HardMode1", i});
    for (int i = 1; i <= 40; ++i) out.push_back({"HardMode2", i});
    return out;
}

// GoogleTest finds this by its name and argument type and uses it to show the parameter of a
// failing test.
void PrintTo(const LevelFile& f, std::ostream* os) {
    *os << f.mode << "/level" << f.number;
}

fs::path pathOf(const LevelFile& f) {
    return levelRoot() / f.mode / ("level" + std::to_string(f.number) + ".json");
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using Cell = std::pair<int, int>;  // (row, col)

// True for rows 1 to 8 and columns 1 to 16; row 0, row 9, column 0 and column 17 are the ring.
bool playable(const Cell& c) {
    return c.first >= 1 && c.first <= kRows - 2 && c.second >= 1 && c.second <= kCols - 2;
}

// The four times may be JSON numbers or texts holding a decimal number.
bool readTime(const json& v, double& out) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    // On an empty text strtod converts nothing and leaves end on the terminator, so the last test
    // would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "250.5" passes, while "300s" stops at the s and "soon" stops
    // at its first letter.
    return end != nullptr && *end == '\0';
}

// Problems found in one level document; empty when the level is sound.
std::vector<std::string> levelProblems(const json& doc) {
    std::vector<std::string> bad;
    // Problems are collected rather than thrown, so one run can report several faults of a level.
    // The returns inside the checks are kept for input that the later steps could not work with.
    auto fail = [&bad](const std::string& s) { bad.push_back(s); };
    if (!doc.is_object()) {
        fail("not a JSON object");
        return bad;
    }
    static const std::set<std::string> known = {
        "time_dead",     "time_star_1",   "time_star_2", "time_star_3", "piece_fixed", "stones_fixed",
        "stones_moving", "frozens_fixed", "constraint",  "reward",      "auto_gen"};
    // A misspelt key has to be caught here, because list() treats an absent key as an empty list:
    // "stone_fixed" would otherwise just give a level without stones.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!known.count(it.key())) fail("unknown key " + it.key());

    std::map<std::string, double> t;
    for (const char* k : {"time_dead", "time_star_1", "time_star_2", "time_star_3"}) {
        double v = 0;
        // The document is const, where operator[] may not be used on an absent key, so contains
        // must come first. The same order is kept in intField and list.
        if (!doc.contains(k) || !readTime(doc[k], v)) {
            fail(std::string("missing or non-numeric ") + k);
            // The order check below needs all four times, so the first unreadable one ends the
            // whole examination.
            return bad;
        }
        t[k] = v;
    }
    // The bar loses its first star at the file's third star time and its last at the first.
    if (!(t["time_star_3"] > 0 && t["time_star_3"] < t["time_star_2"] &&
          t["time_star_2"] < t["time_star_1"] && t["time_star_1"] <= t["time_dead"]))
        fail("star times not ordered star_3 < star_2 < star_1 <= dead");

    // Only JSON integers pass: 3 is taken, 3.0 and "3" are not. On failure the problem is already
    // recorded and out is left as it was, so callers just skip the entry.
    auto intField = [&](const json& e, const char* k, int& out) {
        if (!e.is_object() || !e.contains(k) || !e[k].is_number_integer()) {
            fail(std::string("entry without whole number \"") + k + "\"");
            return false;
        }
        out = e[k].get<int>();
        return true;
    };
    // A bad row stops the test before the column is looked at, so one entry adds one message here.
    auto cellOf = [&](const json& e, Cell& c) {
        return intField(e, "row", c.first) && intField(e, "col", c.second);
    };
    // An absent list is allowed and counts as empty. A value of the wrong type is reported and
    // then also treated as empty, so the loops over the result need no checks of their own.
    auto list = [&](const char* k) -> json {
        if (!doc.contains(k)) return json::array();
        if (!doc[k].is_array()) {
            fail(std::string(k) + " is not an array");
            return json::array();
        }
        return doc[k];
    };
    // Cells outside the board and repeated cells are reported but still returned, so they count in
    // the totals below. A stone listed twice therefore also gives the overlap message.
    auto cells = [&](const char* k) {
        std::vector<Cell> out;
        std::set<Cell> seen;
        for (const auto& e : list(k)) {
            Cell c;
            if (!cellOf(e, c)) continue;
            if (!playable(c)) fail(std::string(k) + " cell outside the board");
            if (!seen.insert(c).second) fail(std::string(k) + " lists a cell twice");
            out.push_back(c);
        }
        return out;
    };

    const std::vector<Cell> stones = cells("stones_fixed");
    const std::vector<Cell> crates = cells("stones_moving");
    const std::vector<Cell> ice = cells("frozens_fixed");
    std::vector<Cell> fixed;
    std::map<int, int> kindCount;
    // Fixed tiles need their kind as well, so they are read apart from the other lists; a cell
    // listed twice is caught later by the overlap check.
    for (const auto& e : list("piece_fixed")) {
        Cell c;
        int kind = 0;
        if (!cellOf(e, c) || !intField(e, "id", kind)) continue;
        if (!playable(c)) fail("fixed tile outside the board");
        if (kind < 0 || kind >= kKinds) fail("fixed tile kind out of range");
        ++kindCount[kind];
        fixed.push_back(c);
    }
    // Tiles leave in pairs of one kind. Kinds 3 and 4 once each fill an even number of cells, yet
    // both are reported, which the cell count alone would not show.
    for (const auto& [kind, n] : kindCount)
        if (n % 2 != 0) fail("fixed tile kind " + std::to_string(kind) + " appears an odd number of times");

    std::set<Cell> solid;  // stones, crates and fixed tiles each take a cell of their own
    // The cast gives the three pointers one type, since fixed is the only vector here that is not
    // const, and a braced list of mixed pointer types would not compile.
    for (const std::vector<Cell>* group : {&stones, &crates, static_cast<const std::vector<Cell>*>(&fixed)})
        for (const Cell& c : *group)
            if (!solid.insert(c).second) fail("stones, crates and fixed tiles overlap");
    const std::set<Cell> stoneSet(stones.begin(), stones.end());
    const std::set<Cell> crateSet(crates.begin(), crates.end());
    // Ice is kept out of the solid set because it covers a cell rather than filling it: it may lie
    // on a fixed tile, but not on a stone or a crate.
    const std::set<Cell> iceSet(ice.begin(), ice.end());
    for (const Cell& c : ice)
        if (stoneSet.count(c) || crateSet.count(c)) fail("ice on a stone or a crate");

    // Ice is not counted. As 128 is even, the number of blocked cells must be even too: a single
    // stone leaves 127 cells, which cannot be filled with pairs.
    const int blocked = static_cast<int>(stones.size() + crates.size() + fixed.size());
    if ((kPlayable - blocked) % 2 != 0) fail("odd number of cells left for the deck");
    if (blocked > kMaxBlocked) fail("more stones, crates and fixed tiles than the deal can take");

    // Every ice group needs a member next to a cell that can hold a tile; otherwise the
    // dead-end test ends the level at once.
    std::set<Cell> visited;
    // A flood fill over side neighbours handles each ice group once. Example: ice at (1,1) has the
    // ring on two sides and, with stones at (1,2) and (2,1), no neighbour that could hold a tile,
    // so the group is reported.
    for (const Cell& start : ice) {
        if (visited.count(start)) continue;
        std::vector<Cell> stack{start};
        visited.insert(start);
        bool breakable = false;
        while (!stack.empty()) {
            Cell c = stack.back();
            stack.pop_back();
            for (Cell n : {Cell{c.first - 1, c.second}, Cell{c.first + 1, c.second},
                           Cell{c.first, c.second - 1}, Cell{c.first, c.second + 1}}) {
                if (!playable(n)) continue;
                // Ice is tested first, as an ice neighbour only extends the group and does not
                // make it breakable. A crate cell does count as breakable, since only fixed stones
                // are excluded below. Marking cells when they are pushed keeps them from being
                // stacked twice.
                if (iceSet.count(n)) {
                    if (visited.insert(n).second) stack.push_back(n);
                } else if (!stoneSet.count(n)) {
                    breakable = true;
                }
            }
        }
        if (!breakable) fail("ice group that nothing can break");
    }

    for (const auto& e : list("constraint")) {
        int dir = 0;
        Cell a, b;
        if (!intField(e, "direction", dir)) continue;
        if (dir < 1 || dir > 4) fail("movement rule with an unknown direction");
        if (!e.contains("cell1") || !e.contains("cell2") || !cellOf(e["cell1"], a) ||
            !cellOf(e["cell2"], b)) {
            fail("movement rule without its two cells");
            continue;
        }
        // Two opposite corners inside the board put the whole rectangle inside, in whichever order
        // they are given. A corner in row 9 fails, as row 8 is the last playable one.
        if (!playable(a) || !playable(b)) fail("movement rule rectangle reaches into the outer ring");
    }
    for (const auto& e : list("reward")) {
        int type = 0, number = 0;
        std::array<int, 4> p{};
        if (!intField(e, "type", type) || !intField(e, "number", number)) continue;
        bool ok = true;
        // intField stands before ok so that it runs for all four chances and reports each bad one;
        // the other way round, the first failure would skip the rest.
        for (int i = 0; i < 4; ++i) ok = intField(e, ("probability" + std::to_string(i)).c_str(), p[i]) && ok;
        if (!ok) continue;
        if (type < 0 || type > 2) fail("reward of an unknown type");
        if (number < 1) fail("reward that gives nothing");
        for (int i = 0; i < 4; ++i)
            if (p[i] < 0 || p[i] > 60) fail("reward chance outside 0..60");
        // Equal neighbours are fine; 60, 0, 0, 0 is reported because the second chance is below
        // the first.
        for (int i = 1; i < 4; ++i)
            if (p[i] < p[i - 1]) fail("reward chance falls with more stars");
    }
    for (const auto& e : list("auto_gen")) {
        int type = 0;
        if (!intField(e, "type", type)) continue;
        if (type < 0 || type > 3) fail("spawner of an unknown kind");
        // Unlike the four level times, these must be real JSON numbers; a text is reported even if
        // it holds a number.
        for (const char* k : {"time_gen", "time_gen_wait"})
            if (!e.contains(k) || !e[k].is_number() || e[k].get<double>() <= 0)
                fail(std::string("spawner without a positive ") + k);
    }
    return bad;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

class LevelFileTest : public ::testing::TestWithParam<LevelFile> {};

TEST_P(LevelFileTest, ParsesAndDescribesAPlayableBoard) {
    const fs::path p = pathOf(GetParam());
    // A missing file would be read as empty text and then be reported as invalid JSON, so
    // existence is asserted first.
    ASSERT_TRUE(fs::exists(p)) << p;
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // turns into a failure that names the file.
    json doc = json::parse(readText(p), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << p << " is not valid JSON";
    const auto problems = levelProblems(doc);
    EXPECT_TRUE(problems.empty()) << p << ":\n" << joined(problems);
}

// Test names must be unique and may not hold the slash that PrintTo writes, so mode and number are
// simply joined, as in HardMode27.
std::string levelName(const ::testing::TestParamInfo<LevelFile>& info) {
    return info.param.mode + std::to_string(info.param.number);
}

INSTANTIATE_TEST_SUITE_P(AllModes, LevelFileTest, ::testing::ValuesIn(allLevelFiles()), levelName);

// The test above finds missing files; comparing whole sets here also finds extra ones. The set
// makes the unspecified order of the directory listing irrelevant.
TEST(LevelFiles, EachModeFolderHoldsExactlyItsLevels) {
    const std::map<std::string, std::set<int>> expected = [] {
        std::map<std::string, std::set<int>> m;
        for (const auto& f : allLevelFiles()) m[f.mode].insert(f.number);
        return m;
    }();
    for (const auto& [mode, numbers] : expected) {
        std::set<int> found;
        for (const auto& entry : fs::directory_iterator(levelRoot() / mode)) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.rfind("level", 0), 0u) << name;
            ASSERT_EQ(entry.path().extension(), ".json") << name;
            // stoi stops at the first character that is not a digit, so "level12.json" is cut to
            // "12.json" and gives 12.
            found.insert(std::stoi(name.substr(5)));
        }
        EXPECT_EQ(found, numbers) << mode;
    }
}

TEST(LevelFiles, EventModeLevelsExistInHardMode2) {
    for (int n : {1, 3, 5, 7, 9, 20, 22, 25, 30, 32}) EXPECT_TRUE(fs::exists(pathOf({"HardMode2", n}))) << n;
}

// The checks themselves must notice broken levels.
TEST(LevelFiles, ProblemsAreFoundInBrokenLevels) {
    // The smallest sound level: absent lists are empty, all 128 cells are free and 150 < 200 < 250
    // <= 300 holds.
    const json good =
        json::parse(R"({"time_dead": 300, "time_star_1": 250, "time_star_2": 200, "time_star_3": 150})");
    EXPECT_TRUE(levelProblems(good).empty()) << joined(levelProblems(good));
    const json textTimes = json::parse(
        R"({"time_dead": "300", "time_star_1": "250.5", "time_star_2": "200", "time_star_3": "150"})");
    EXPECT_TRUE(levelProblems(textTimes).empty()) << joined(levelProblems(textTimes));

    struct Case {
        const char* what;
        const char* patch;  // merged into the good level
    };
    // A case passes when any problem is found, so a patch should not break a second rule by
    // accident. The stone on the ring, for example, comes with a second stone to keep the number
    // of free cells even.
    const Case cases[] = {
        {"missing time", R"({"time_dead": null})"},
        {"non-numeric time", R"({"time_star_2": "soon"})"},
        {"stars in the wrong order", R"({"time_star_3": 260})"},
        {"last star after the limit", R"({"time_star_1": 320})"},
        {"odd count", R"({"stones_fixed": [{"row": 3, "col": 3}]})"},
        {"stone on the ring", R"({"stones_fixed": [{"row": 0, "col": 3}, {"row": 4, "col": 4}]})"},
        {"stone and crate overlap",
         R"({"stones_fixed": [{"row": 3, "col": 3}], "stones_moving": [{"row": 3, "col": 3}]})"},
        {"ice on a stone", R"({"stones_fixed": [{"row": 3, "col": 3}, {"row": 3, "col": 4}],
                              "frozens_fixed": [{"row": 3, "col": 3}]})"},
        {"numeric text coordinate", R"({"stones_fixed": [{"row": "3", "col": 3}, {"row": 3, "col": 4}]})"},
        {"rectangle in the ring",
         R"({"constraint": [{"direction": 4, "cell1": {"row": 1, "col": 1}, "cell2": {"row": 9, "col": 16}}]})"},
        {"unknown direction",
         R"({"constraint": [{"direction": 7, "cell1": {"row": 1, "col": 1}, "cell2": {"row": 8, "col": 16}}]})"},
        {"unpaired fixed tile",
         R"({"piece_fixed": [{"row": 1, "col": 1, "id": 3}, {"row": 1, "col": 2, "id": 4}]})"},
        {"reward shrinking with stars", R"({"reward": [{"type": 0, "number": 1, "probability0": 60,
                                           "probability1": 0, "probability2": 0, "probability3": 0}]})"},
        {"walled-in ice", R"({"frozens_fixed": [{"row": 1, "col": 1}], "stones_fixed": [{"row": 1, "col": 2},
                            {"row": 2, "col": 1}]})"},
        {"misspelt key", R"({"stone_fixed": []})"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the patches from adding up.
        json doc = good;
        // A merge patch removes a key whose value is null, which is how the missing time is made;
        // other values replace or add the key, arrays as a whole.
        doc.merge_patch(json::parse(c.patch));
        EXPECT_FALSE(levelProblems(doc).empty()) << c.what;
    }
}

// ---------------------------------------------------------------- the tutorial board

// Whether a line of at most three straight segments through empty cells joins a and b.
bool joins(const std::array<std::array<bool, kCols>, kRows>& full, Cell a, Cell b) {
    // A cell of the line, the direction of the next step and the number of segments used,
    // including the one that step belongs to.
    struct State {
        int r, c, dir, segments;
    };
    const int dr[4] = {1, -1, 0, 0};
    const int dc[4] = {0, 0, 1, -1};
    std::deque<State> todo;
    std::set<std::array<int, 4>> seen;
    for (int d = 0; d < 4; ++d) todo.push_back({a.first, a.second, d, 1});
    while (!todo.empty()) {
        State s = todo.front();
        todo.pop_front();
        // Reaching a cell with another direction or segment count is a different state, as it
        // leaves other turns open. Skipping repeated states makes the search end.
        if (!seen.insert({s.r, s.c, s.dir, s.segments}).second) continue;
        const int r = s.r + dr[s.dir], c = s.c + dc[s.dir];
        if (r < 0 || r >= kRows || c < 0 || c >= kCols) continue;
        // The target is tested before the full check because its own tile fills its cell.
        if (r == b.first && c == b.second) return true;
        if (full[r][c]) continue;
        for (int d = 0; d < 4; ++d) {
            // Going straight on is free and a change of direction costs one segment, so a line has
            // at most two turns.
            const int n = s.segments + (d == s.dir ? 0 : 1);
            if (n <= 3) todo.push_back({r, c, d, n});
        }
    }
    return false;
}

TEST(TutorialLevel, TourPairsAreFixedMatchingAndJoinInOrder) {
    json doc = json::parse(readText(pathOf({"NormalMode", 9001})), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    // Without rules, spawners or ice nothing moves, so the tour's cells are exactly where the
    // file puts them.
    EXPECT_TRUE(!doc.contains("constraint") || doc["constraint"].empty());
    EXPECT_TRUE(!doc.contains("auto_gen") || doc["auto_gen"].empty());
    EXPECT_TRUE(!doc.contains("frozens_fixed") || doc["frozens_fixed"].empty());

    // An absent "piece_fixed" reads as null here and gives an empty map, which the assertion on
    // the tour cells then catches.
    std::map<Cell, int> kind;
    for (const auto& e : doc["piece_fixed"])
        kind[{e["row"].get<int>(), e["col"].get<int>()}] = e["id"].get<int>();
    std::set<Cell> stones;
    for (const char* k : {"stones_fixed", "stones_moving"})
        if (doc.contains(k))
            for (const auto& e : doc[k]) stones.insert({e["row"].get<int>(), e["col"].get<int>()});
    EXPECT_FALSE(stones.count({1, 1})) << "the tour starts once a tile stands at (1,1)";

    // Worst case: the deal fills every other playable cell.
    std::array<std::array<bool, kCols>, kRows> full{};
    // The ring stays empty, so lines may run through it even on a full board.
    for (int r = 1; r <= kRows - 2; ++r)
        for (int c = 1; c <= kCols - 2; ++c) full[r][c] = true;

    // The order matters, since each pair may use cells that earlier ones emptied. The first pair
    // joins on a full board: from (8,6) into ring row 9, along it to column 12 and back to (8,12),
    // which makes three segments.
    const std::vector<std::pair<Cell, Cell>> tour = {
        {{8, 6}, {8, 12}}, {{1, 2}, {1, 15}}, {{1, 3}, {1, 14}}, {{1, 5}, {1, 12}}};
    for (const auto& [a, b] : tour) {
        // This must stop the test, because kind[a] below would add an absent cell with kind 0, and
        // two absent cells would then seem to match.
        ASSERT_TRUE(kind.count(a) && kind.count(b)) << "tour cell without a fixed tile";
        EXPECT_EQ(kind[a], kind[b]) << "(" << a.first << "," << a.second << ")";
        EXPECT_TRUE(joins(full, a, b)) << "(" << a.first << "," << a.second << ")";
        full[a.first][a.second] = full[b.first][b.second] = false;
    }
    // The hint step after the tour needs a pair that can still be taken, whatever was dealt.
    bool hintPair = false;
    // Only fixed tiles are compared, as their kinds do not depend on the deal. The a < b test
    // takes each pair once and never a tile with itself, and the full test leaves out the cells
    // that the tour has emptied.
    for (const auto& [a, ka] : kind)
        for (const auto& [b, kb] : kind)
            if (a < b && ka == kb && full[a.first][a.second] && full[b.first][b.second] && joins(full, a, b))
                hintPair = true;
    EXPECT_TRUE(hintPair);
}

}  // namespace
