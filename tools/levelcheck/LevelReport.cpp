// The checker's levels and modes, the per-level summary over the seeds, and its two outputs: an
// aligned table for designers and JSON for the tests.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "level/LevelData.h"
#include "level/LevelLoadError.h"
#include "session/LogicLevel.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"

namespace levelcheck {

// Plays levels over a run of seeds, adds the games up into one LevelReport per level and prints
// the reports. checkLevel loads the level for its limits, calls playLevel once per seed and sums
// the outcomes; the table, proof and JSON writers work from finished reports and play nothing
// themselves. checkLevel sets the current mode and level limit in GameStatic, which the whole
// process shares, so two checks must not overlap in one process.
const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::won:
            return "won";
        case Outcome::time:
            return "time";
        case Outcome::ice:
            return "ice";
        case Outcome::stuck:
            return "stuck";
        case Outcome::noDeal:
            return "no_deal";
        case Outcome::loadFailed:
            return "load_failed";
    }
    // Reached by a number cast to Outcome that matches no enumerator.
    return "?";
}

const char* modeName(int32_t mode) {
    switch (mode) {
        case Const::GAME_MODE_NORMAL:
            return "normal";
        case Const::GAME_MODE_HARD1:
            return "hard1";
        case Const::GAME_MODE_HARD2:
            return "hard2";
        case Const::GAME_MODE_EVENT:
            return "event";
        default:
            return "?";
    }
}

// Takes the exact lower-case name or the mode's number as text. The loop counts from the normal to
// the event mode, so a new mode must have an id in that range to be found here and in allLevels.
std::optional<int32_t> modeFromName(const std::string& name) {
    for (int32_t m = Const::GAME_MODE_NORMAL; m <= Const::GAME_MODE_EVENT; ++m)
        if (name == modeName(m) || name == std::to_string(m)) return m;
    return std::nullopt;
}

std::string LevelId::label() const {
    std::string s = std::string(modeName(mode)) + " " + std::to_string(level);
    // Event levels count from 1 and the list from 0, so event level 3 shows entry 2 as its hard2
    // level. A level outside the list gets no suffix, which also keeps the index in range.
    if (mode == Const::GAME_MODE_EVENT && level >= 1 &&
        level <= static_cast<int32_t>(GameConfig::list_level_event.size()))
        s += " (hard2 " + std::to_string(GameConfig::list_level_event[static_cast<size_t>(level - 1)]) + ")";
    if (mode == Const::GAME_MODE_NORMAL && level == LogicLevel::kTutorialLevel) s += " (tutorial, untimed)";
    return s;
}

// An empty string stands for a level whose path cannot be worked out, so that a report can still
// be made for it.
std::string LevelId::resource() const {
    try {
        return LevelData::resourcePath(level, mode, GameStatic::modeRow(mode).maxLevel);
    } catch (const LevelLoadError&) {
        return {};
    }
}

// Levels run from 1 to the mode's maxLevel, both included.
std::vector<LevelId> levelsOf(int32_t mode) {
    std::vector<LevelId> out;
    const int32_t n = GameStatic::modeRow(mode).maxLevel;
    for (int32_t i = 1; i <= n; ++i) out.push_back({mode, i});
    // The tutorial board is a normal-mode file too; it is dealt and played like the others.
    if (mode == Const::GAME_MODE_NORMAL) out.push_back({mode, LogicLevel::kTutorialLevel});
    return out;
}

std::vector<LevelId> allLevels() {
    std::vector<LevelId> out;
    for (int32_t m = Const::GAME_MODE_NORMAL; m <= Const::GAME_MODE_EVENT; ++m)
        for (const LevelId& id : levelsOf(m)) out.push_back(id);
    return out;
}

double LevelReport::solveQuantile(double q) const {
    if (solveSeconds.empty()) return 0;
    // Sorting a copy leaves solveSeconds in the order of the games.
    std::vector<double> sorted = solveSeconds;
    std::sort(sorted.begin(), sorted.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<size_t>(std::ceil(at))];
}

// Plays the seeds firstSeed, firstSeed + 1 and so on: from 100 with 3 seeds these are 100, 101 and
// 102. A level that fails to load still returns a report, with loaded false and the reader's
// message as its problem.
LevelReport checkLevel(const LevelId& id, int32_t seeds, const PlayOptions& options, uint32_t firstSeed) {
    const auto started = std::chrono::steady_clock::now();
    LevelReport r;
    r.id = id;
    r.resource = id.resource();
    r.seeds = seeds;
    r.loaded = true;
    r.dealValid = true;
    // This load gives the report its time limits even when no seed is played, and a failure here
    // keeps the loop below from starting.
    try {
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        const LevelData data(id.level, id.mode);
        r.timeDead = data.time_dead;
        r.timeStar1 = data.time_star1;
        r.timeStar2 = data.time_star2;
        r.timeStar3 = data.time_star3;
    } catch (const LevelLoadError& e) {
        r.loaded = false;
        r.dealValid = false;
        r.problem = e.what();
    }
    double moves = 0, reshuffles = 0, timeWon = 0;
    // Testing `loaded` on each pass also ends the run after a game that reports loadFailed.
    for (int32_t s = 0; r.loaded && s < seeds; ++s) {
        // The reference points into r.games and holds only until the next emplace_back, so it must
        // not be kept beyond this pass.
        const GameResult& g =
            r.games.emplace_back(playLevel(id, firstSeed + static_cast<uint32_t>(s), options));
        moves += g.moves;
        reshuffles += g.reshuffles;
        // Only games with a proof count as deals. The proof rates therefore divide by r.deals,
        // which can be smaller than the number of seeds.
        if (g.proves) {
            r.proves = true;
            ++r.deals;
            if (g.dealProven) ++r.dealsProven;
            if (g.firstDealProven) ++r.firstDealsProven;
            if (g.solverProven) ++r.solverProven;
            r.solveSeconds.insert(r.solveSeconds.end(), g.solveSeconds.begin(), g.solveSeconds.end());
            r.undecided.insert(r.undecided.end(), g.undecided.begin(), g.undecided.end());
        }
        if (!g.dealValid) {
            r.dealValid = false;
            // The first problem found is kept; later ones remain in their own games.
            if (r.problem.empty()) r.problem = g.problem;
        }
        switch (g.outcome) {
            case Outcome::won:
                ++r.wins;
                // The array has four slots, for 0 to 3 stars, and the clamp keeps the index inside
                // it.
                ++r.stars[static_cast<size_t>(std::clamp(g.stars, 0, 3))];
                timeWon += g.timeUsed;
                r.maxTimeWon = std::max(r.maxTimeWon, g.timeUsed);
                break;
            case Outcome::time:
                ++r.timeOuts;
                break;
            case Outcome::ice:
                ++r.iceDeadEnds;
                break;
            case Outcome::stuck:
                ++r.stuck;
                break;
            case Outcome::noDeal:
                ++r.noDeal;
                break;
            case Outcome::loadFailed:
                r.loaded = false;
                if (r.problem.empty()) r.problem = g.problem;
                break;
        }
    }
    // Moves and reshuffles are averaged over all seeds, lost games included, while the time below
    // is averaged over wins alone. With 4 seeds, 3 wins and 100 moves in total, meanMoves is 25,
    // but the winning times are divided by 3.
    if (seeds > 0) {
        r.meanMoves = moves / seeds;
        r.meanReshuffles = reshuffles / seeds;
    }
    if (r.wins > 0) r.meanTimeWon = timeWon / r.wins;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

namespace {

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Text that already fills the width comes back uncut, so a long value pushes its line out instead
// of losing characters.
std::string pad(const std::string& s, size_t width, bool right) {
    if (s.size() >= width) return s;
    const std::string fill(width - s.size(), ' ');
    return right ? fill + s : s + fill;
}

// A time for the JSON output, to the millisecond (the float steps add up to long fractions).
double ms(double seconds) {
    // For example, 1.23456 becomes 1.235.
    return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace

// One row per level, then, with `games`, a line per seed below it. `boards` has an effect only
// together with `games`, as the boards hang below the seed lines.
std::string formatTable(const std::vector<LevelReport>& reports, bool games, bool boards) {
    // Columns: name, alignment (true = right).
    const std::vector<std::pair<std::string, bool>> head = {
        {"level", false},       {"file", false},         {"deal", false}, {"win%", true},
        {"moves", true},        {"shuffles", true},      {"ice", true},   {"time", true},
        {"stuck", true},        {"used mean/max", true}, {"limit", true}, {"stars at", true},
        {"stars 3/2/1/0", true}};
    std::vector<std::vector<std::string>> rows;
    for (const LevelReport& r : reports) {
        std::string file = r.resource;
        // rfind from position 0 finds the text only at the very start, so this is a prefix test; 6
        // is the length of "Level/".
        if (file.rfind("Level/", 0) == 0) file = file.substr(6);
        const bool won = r.wins > 0;
        // The cells must follow the order of `head`, one for each of its 13 columns. Deals that
        // failed have no count of their own here and show as BAD.
        rows.push_back({
            r.id.label(),
            file,
            !r.loaded     ? "LOAD"
            : r.dealValid ? "ok"
                          : "BAD",
            r.loaded ? fixed(100.0 * r.winRate(), 1) : "-",
            r.loaded ? fixed(r.meanMoves, 1) : "-",
            r.loaded ? fixed(r.meanReshuffles, 2) : "-",
            std::to_string(r.iceDeadEnds),
            std::to_string(r.timeOuts),
            std::to_string(r.stuck),
            won ? fixed(r.meanTimeWon, 0) + "/" + fixed(r.maxTimeWon, 0) : "-",
            fixed(r.timeDead, 0),
            // The elapsed times at which the first, second and last star are lost.
            fixed(r.timeStar3, 0) + "/" + fixed(r.timeStar2, 0) + "/" + fixed(r.timeStar1, 0),
            std::to_string(r.stars[3]) + "/" + std::to_string(r.stars[2]) + "/" + std::to_string(r.stars[1]) +
                "/" + std::to_string(r.stars[0]),
        });
    }
    // A column is as wide as its title or its longest cell. The loops run over the row's cells, so
    // a row with more cells than `head` would index past the widths.
    std::vector<size_t> width(head.size());
    for (size_t i = 0; i < head.size(); ++i) width[i] = head[i].first.size();
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    std::ostringstream out;
    // Trailing blanks are cut because padding a left-aligned last cell would leave them at the end
    // of the line.
    auto line = [&](const std::vector<std::string>& cells) {
        std::string s;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) s += "  ";
            s += pad(cells[i], width[i], head[i].second);
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out << s << "\n";
    };
    std::vector<std::string> names;
    for (const auto& h : head) names.push_back(h.first);
    line(names);
    for (size_t k = 0; k < rows.size(); ++k) {
        line(rows[k]);
        if (!games) continue;
        // rows[k] belongs to reports[k], since the loop above adds exactly one row per report.
        for (const GameResult& g : reports[k].games) {
            out << "    seed " << pad(std::to_string(g.seed), 6, false)
                << pad(outcomeName(g.outcome), 12, false) << "moves " << pad(std::to_string(g.moves), 4, true)
                << "  shuffles " << pad(std::to_string(g.reshuffles), 3, true) << "  time "
                << pad(fixed(g.timeUsed, 1), 6, true);
            if (g.outcome == Outcome::won)
                out << "  stars " << g.stars;
            else
                out << "  tiles left " << g.tilesLeft;
            if (!g.problem.empty()) out << "  " << g.problem;
            out << "\n";
            // playLevel fills finalBoard only for games it played and did not win. The bar marks
            // the left edge of the board.
            if (boards && !g.finalBoard.empty()) {
                std::istringstream lines(g.finalBoard);
                for (std::string l; std::getline(lines, l);) out << "        |" << l << "\n";
            }
        }
    }
    // Problems come after the table, as their long texts would stretch a column.
    for (const LevelReport& r : reports)
        if (!r.problem.empty()) out << r.id.label() << ": " << r.problem << "\n";
    return out.str();
}

// Shows how often deals were proven clearable and how long the solver took, then sums this up over
// all levels in a closing line.
std::string formatProof(const std::vector<LevelReport>& reports, bool boards) {
    const std::vector<std::pair<std::string, bool>> head = {
        {"level", false},     {"deals", false},        {"proven%", true}, {"first%", true},
        {"deals/seed", true}, {"solver%", true},      {"solve p50 ms", true}, {"p99 ms", true},
        {"max ms", true},     {"undecided", true}};
    std::vector<std::vector<std::string>> rows;
    for (const LevelReport& r : reports) {
        if (!r.proves) {
            // A level without proofs still needs its ten cells: the loop below pairs rows and
            // reports by index, so leaving it out would shift the rest.
            rows.push_back({r.id.label(), r.loaded ? "spawners" : "-", "-", "-", "-", "-", "-", "-", "-", "-"});
            continue;
        }
        // The deals tried are summed over the games, then divided by the deals: 13 attempts for 10
        // deals print as 1.30.
        int32_t attempts = 0;
        for (const GameResult& g : r.games) attempts += g.dealAttempts;
        // Solve times are held in seconds and shown in milliseconds, so 0.0123 prints as 12.3. The
        // tests on r.deals keep the divisions from running on zero.
        rows.push_back({r.id.label(), r.fullyProven() ? "proven" : "NOT PROVEN", fixed(100.0 * r.provenRate(), 1),
                        fixed(r.deals > 0 ? 100.0 * r.firstDealsProven / r.deals : 0.0, 1),
                        fixed(r.deals > 0 ? static_cast<double>(attempts) / r.deals : 0.0, 2),
                        fixed(r.deals > 0 ? 100.0 * r.solverProven / r.deals : 0.0, 1),
                        fixed(1000.0 * r.solveQuantile(0.5), 1), fixed(1000.0 * r.solveQuantile(0.99), 1),
                        fixed(1000.0 * r.solveQuantile(1.0), 1), std::to_string(r.undecided.size())});
    }
    std::vector<size_t> width(head.size());
    for (size_t i = 0; i < head.size(); ++i) width[i] = head[i].first.size();
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    std::ostringstream out;
    auto line = [&](const std::vector<std::string>& cells) {
        std::string s;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) s += "  ";
            s += pad(cells[i], width[i], head[i].second);
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out << s << "\n";
    };
    std::vector<std::string> names;
    for (const auto& h : head) names.push_back(h.first);
    line(names);
    // The single times of all levels are pooled because the quantiles of the whole cannot be
    // worked out from the quantiles of each level.
    std::vector<double> all;
    int32_t deals = 0, proven = 0, bySolver = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        line(rows[k]);
        const LevelReport& r = reports[k];
        all.insert(all.end(), r.solveSeconds.begin(), r.solveSeconds.end());
        deals += r.deals;
        proven += r.dealsProven;
        bySolver += r.solverProven;
        if (!boards) continue;
        // Each of these boards is text from boardText with one line per row, so it is split again
        // to indent it.
        for (const std::string& b : r.undecided) {
            out << "    undecided:\n";
            std::istringstream lines(b);
            for (std::string l; std::getline(lines, l);) out << "        |" << l << "\n";
        }
    }
    // This report is filled with nothing but the pooled times, to use solveQuantile on them. With
    // no times at all the closing line shows 0.0 for each quantile.
    LevelReport total;
    total.solveSeconds = std::move(all);
    out << "deals proven " << proven << "/" << deals << ", by the solver alone " << bySolver << "/" << deals
        << "; solve p50 " << fixed(1000.0 * total.solveQuantile(0.5), 1)
        << " ms, p99 " << fixed(1000.0 * total.solveQuantile(0.99), 1) << " ms, max "
        << fixed(1000.0 * total.solveQuantile(1.0), 1) << " ms over " << total.solveSeconds.size() << " boards\n";
    return out.str();
}

// The form for readers outside the checker: names instead of numbers for mode and outcome, and
// times rounded. The exchange between workers uses reportToWire, which keeps the values unrounded.
nlohmann::json toJson(const LevelReport& r, bool games) {
    nlohmann::json j;
    j["mode"] = modeName(r.id.mode);
    j["mode_id"] = r.id.mode;
    j["level"] = r.id.level;
    j["label"] = r.id.label();
    j["resource"] = r.resource;
    j["loaded"] = r.loaded;
    j["deal_valid"] = r.dealValid;
    j["problem"] = r.problem;
    j["seeds"] = r.seeds;
    j["wins"] = r.wins;
    j["win_rate"] = r.winRate();
    // A braced list whose entries are all pairs starting with a string becomes a JSON object; the
    // plain numbers given for "stars" below become an array.
    j["losses"] = {{"time", r.timeOuts}, {"ice", r.iceDeadEnds}, {"stuck", r.stuck}, {"no_deal", r.noDeal}};
    j["ice_dead_ends"] = r.iceDeadEnds;
    j["ice_rate"] = r.iceRate();
    j["mean_moves"] = r.meanMoves;
    j["mean_reshuffles"] = r.meanReshuffles;
    j["time_used_mean"] = ms(r.meanTimeWon);
    j["time_used_max"] = ms(r.maxTimeWon);
    j["time_dead"] = ms(r.timeDead);
    j["time_star_1"] = ms(r.timeStar1);
    j["time_star_2"] = ms(r.timeStar2);
    j["time_star_3"] = ms(r.timeStar3);
    // The index is the number of stars, so the order runs from 0 to 3, the reverse of the table's
    // last column.
    j["stars"] = {r.stars[0], r.stars[1], r.stars[2], r.stars[3]};
    j["seconds"] = ms(r.seconds);
    j["proof"] = {{"proves", r.proves},
                  {"deals", r.deals},
                  {"deals_proven", r.dealsProven},
                  {"first_deals_proven", r.firstDealsProven},
                  {"solver_proven", r.solverProven},
                  {"proven_rate", r.provenRate()},
                  {"solve_ms_p50", ms(r.solveQuantile(0.5))},
                  {"solve_ms_p99", ms(r.solveQuantile(0.99))},
                  {"solve_ms_max", ms(r.solveQuantile(1.0))},
                  {"undecided", r.undecided}};
    // The key "games" is missing, not empty, when the games were not asked for.
    if (games) {
        j["games"] = nlohmann::json::array();
        for (const GameResult& g : r.games) {
            nlohmann::json e = {{"seed", g.seed},
                                {"outcome", outcomeName(g.outcome)},
                                {"moves", g.moves},
                                {"reshuffles", g.reshuffles},
                                {"time_used", ms(g.timeUsed)},
                                {"stars", g.stars},
                                {"deal_valid", g.dealValid},
                                {"tiles", g.tilesDealt},
                                {"tiles_left", g.tilesLeft},
                                {"deal_proven", g.dealProven},
                                {"deal_attempts", g.dealAttempts},
                                {"boards_shown", g.boardsShown},
                                {"boards_proven", g.boardsProven}};
            // These two keys appear only when there is text for them, so a reader has to test for
            // them first.
            if (!g.problem.empty()) e["problem"] = g.problem;
            if (!g.finalBoard.empty()) e["final_board"] = g.finalBoard;
            j["games"].push_back(std::move(e));
        }
    }
    return j;
}

// The closing "seconds" adds up the time spent on each level. When workers ran side by side this
// exceeds the time that passed: two levels of 10 s checked together count as 20.
nlohmann::json toJson(const std::vector<LevelReport>& reports, bool games) {
    nlohmann::json j;
    j["levels"] = nlohmann::json::array();
    double seconds = 0;
    for (const LevelReport& r : reports) {
        j["levels"].push_back(toJson(r, games));
        seconds += r.seconds;
    }
    // Rounded once, after the sum, so the rounding of single levels does not add up.
    j["seconds"] = ms(seconds);
    return j;
}

}  // namespace levelcheck
