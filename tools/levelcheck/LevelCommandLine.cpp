// The checker's command line: which levels, how many seeds, which bot, where the resources are,
// and the table or JSON output.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace levelcheck {
namespace {

// Ends inside the bracket of the --jobs line; usage() appends the default worker count and closes
// it.
const char* kUsage =
    "usage: levelcheck [options]\n"
    "  --seeds N          games per level (default 20)\n"
    "  --first-seed S     seed of the first game (default 1)\n"
    "  --mode M           normal, hard1, hard2, event or all (default all)\n"
    "  --level L          level numbers: 7, 3,5,9 or 10-20 (default every level of the mode)\n"
    "  --bot B            random (any takeable pair, default) or smart (clocks and ice first)\n"
    "  --move-seconds T   level time per move (default 2.5)\n"
    "  --frame-step S     engine frame step in seconds, at most 0.1 (default 0.1)\n"
    "  --resources DIR    read the level files from DIR/Level/... instead of the game's resources\n"
    "  --json             print JSON instead of the table\n"
    "  --games            list every game (seed, outcome, moves, reshuffles, time, stars)\n"
    "  --boards           with --games: the final board of every game that was not won\n"
    "  --no-times         leave the run time out of the output (for comparing runs)\n"
    "  --proof            find each seed's proven deal too and add the proof table (deals proven\n"
    "                     clearable, solver times, undecided boards; with --boards the boards); fail\n"
    "                     when a level without spawners has a seed whose deal was not proven\n"
    "  --jobs N           worker processes (default: one per processor this process may run on, here ";

std::string usage() {
    return std::string(kUsage) + std::to_string(defaultJobs()) + ")\n";
}

// The whole text must be a number: "12x" stops at the x and fails. Leading blanks and a sign are
// accepted, and a number too big for long comes back as the nearest limit, so callers check the
// range themselves. `out` may be overwritten even on failure.
bool parseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

// "7", "3,5,9", "10-20" or a mix.
bool parseLevels(const std::string& text, std::set<int32_t>& out) {
    std::stringstream ss(text);
    for (std::string part; std::getline(ss, part, ',');) {
        const size_t dash = part.find('-');
        long a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!parseInt(part, a)) return false;
            b = a;
        } else if (!parseInt(part.substr(0, dash), a) || !parseInt(part.substr(dash + 1), b)) {
            return false;
        }
        // Refuses zero, negative and reversed ranges, and caps how many numbers one part can
        // insert. Testing a first keeps b - a from overflowing.
        if (a < 1 || b < a || b - a > 100000) return false;
        for (long n = a; n <= b; ++n) out.insert(static_cast<int32_t>(n));
    }
    return !out.empty();
}

}  // namespace

// Reads the arguments from left to right and returns at the first bad one, before a level is
// played. A repeated option replaces its earlier value, except --level, which adds to it. --help
// returns 0 as soon as it is reached, whatever follows it.
int runCommandLine(const std::vector<std::string>& args, std::string& out, std::string& err) {
    long seeds = 20, firstSeed = 1;
    int32_t mode = -1;  // -1: every mode
    std::set<int32_t> levels;
    PlayOptions options;
    bool json = false, times = true, games = false, boards = false, proof = false;
    std::string resources;
    long jobs = defaultJobs();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop continues after it. The next argument is taken even
        // when it looks like an option: "--mode --json" reports --json as an unknown mode.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out += usage();
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--games") {
            games = true;
        } else if (a == "--boards") {
            boards = true;
        } else if (a == "--no-times") {
            times = false;
        } else if (a == "--proof") {
            proof = true;
            options.proof = true;
        } else if (a == "--seeds") {
            if (!value(v) || !parseInt(v, seeds) || seeds < 1 || seeds > 1000000) {
                err += "--seeds needs a count of at least 1\n";
                return 2;
            }
        } else if (a == "--first-seed") {
            // Even at the limits, 4000000000 plus 1000000 seeds ends at 4000999999, below 2^32, so
            // the seeds do not wrap around in uint32_t.
            if (!value(v) || !parseInt(v, firstSeed) || firstSeed < 0 || firstSeed > 4000000000L) {
                err += "--first-seed needs a number from 0\n";
                return 2;
            }
        } else if (a == "--mode") {
            if (!value(v)) {
                err += "--mode needs a mode\n";
                return 2;
            }
            const std::optional<int32_t> m = modeFromName(v);
            if (v == "all") {
                // Also undoes an earlier --mode.
                mode = -1;
            } else if (m) {
                mode = *m;
            } else {
                err += "unknown mode \"" + v + "\" (normal, hard1, hard2, event or all)\n";
                return 2;
            }
        } else if (a == "--level") {
            if (!value(v) || !parseLevels(v, levels)) {
                err += "--level needs level numbers such as 7, 3,5,9 or 10-20\n";
                return 2;
            }
        } else if (a == "--bot") {
            if (!value(v) || (v != "random" && v != "smart")) {
                err += "--bot is random or smart\n";
                return 2;
            }
            options.bot = v == "smart" ? Bot::smart : Bot::random;
        } else if (a == "--move-seconds") {
            if (!value(v)) {
                err += "--move-seconds needs a time\n";
                return 2;
            }
            char* end = nullptr;
            const float t = std::strtof(v.c_str(), &end);
            // Written as a negated range so that "nan", which strtof accepts, is refused:
            // comparisons with NaN are false. An empty value parses as 0 and fails the lower
            // limit.
            if (!end || *end != '\0' || !(t >= 0.2f && t <= 60.0f)) {
                err += "--move-seconds takes a time from 0.2 to 60\n";
                return 2;
            }
            options.moveSeconds = t;
        } else if (a == "--frame-step") {
            if (!value(v)) {
                err += "--frame-step needs a time\n";
                return 2;
            }
            char* end = nullptr;
            const float t = std::strtof(v.c_str(), &end);
            // The same NaN-proof form as for --move-seconds. The upper limit is the longest frame
            // the game runs, and the lower one bounds the number of frames per second of play at
            // 200.
            if (!end || *end != '\0' || !(t >= 0.005f && t <= 0.1f)) {
                err += "--frame-step takes a time from 0.005 to 0.1\n";
                return 2;
            }
            options.frameStep = t;
        } else if (a == "--jobs") {
            if (!value(v) || !parseInt(v, jobs) || jobs < 1 || jobs > 1024) {
                err += "--jobs takes a number of processes from 1 to 1024\n";
                return 2;
            }
        } else if (a == "--resources") {
            if (!value(resources)) {
                err += "--resources needs a folder\n";
                return 2;
            }
        } else {
            err += "unknown option \"" + a + "\"\n" + usage();
            return 2;
        }
    }
    // Must come before checkLevels(), which reads the level files. An empty folder name leaves the
    // root as it was.
    if (!resources.empty()) platform::Resources::setRoot(resources);
    platform::Log::setEcho(false);

    std::vector<LevelId> ids;
    if (!levels.empty()) {
        // Named levels: every mode that was asked for (all four without --mode).
        const int32_t from = mode < 0 ? 0 : mode, to = mode < 0 ? 3 : mode;
        for (int32_t m = from; m <= to; ++m)
            for (int32_t n : levels) ids.push_back({m, n});
    } else {
        ids = mode < 0 ? allLevels() : levelsOf(mode);
    }

    // Covers the whole check, worker processes included. The steady clock does not jump when the
    // system time is changed.
    const auto started = std::chrono::steady_clock::now();
    // The casts lose nothing, because the option checks above keep these numbers within the
    // narrower types.
    const std::vector<LevelReport> reports = checkLevels(ids, static_cast<int32_t>(seeds), options,
                                                         static_cast<uint32_t>(firstSeed), static_cast<int>(jobs));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    bool allGood = true;
    // Only loading, dealing and, with --proof, proving decide the exit code. Games the bot loses
    // do not make the run fail.
    for (const LevelReport& r : reports) allGood = allGood && r.loaded && r.dealValid && (!proof || r.fullyProven());
    if (json) {
        nlohmann::json j = toJson(reports, games);
        j["seeds_per_level"] = seeds;
        j["first_seed"] = firstSeed;
        j["bot"] = options.bot == Bot::smart ? "smart" : "random";
        // Rounding in double hides the float's error: 0.1f widens to about 0.1000000015, times
        // 1000 rounds to 100, and 100 / 1000 prints as 0.1.
        j["move_seconds"] = std::round(options.moveSeconds * 1000.0) / 1000.0;
        j["frame_step"] = std::round(options.frameStep * 1000.0) / 1000.0;
        if (times) {
            j["seconds"] = std::round(seconds * 1000.0) / 1000.0;
        } else {
            j.erase("seconds");
            // The total and each level's own time both have to go, or two runs with the same
            // results would still differ in the output.
            for (auto& l : j["levels"]) l.erase("seconds");
        }
        out += j.dump(2) + "\n";
    } else {
        // The boards are printed with the lines of their games, so --boards alone switches those
        // lines on as well.
        out += formatTable(reports, games || boards, boards);
        if (proof) out += "\n" + formatProof(reports, boards);
        // The only run time printed here, so --no-times leaves out the whole line, level and seed
        // counts included.
        if (times) {
            std::ostringstream s;
            s.setf(std::ios::fixed);
            s.precision(1);
            s << reports.size() << " levels x " << seeds << " seeds in " << seconds << " s\n";
            out += s.str();
        }
    }
    return allGood ? 0 : 1;
}

}  // namespace levelcheck
