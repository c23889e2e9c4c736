// The level checker and the shipped levels: every level of every mode loads and deals through the
// game's own board code, the tutorial board keeps its tour's promise, the bot wins every level
// often enough without ice dead ends, and the checker itself gets the known outcomes of small
// hand-made levels right.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EngineBoard.h"
#include "LevelCheck.h"
#include "board/Map.h"
#include "level/LevelData.h"
#include "level/LevelLoadError.h"
#include "level/RulesLevel.h"
#include "session/LogicLevel.h"
#include "platform/Resources.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "rules/Proof.h"
#include "session/GameStatic.h"
#include "session/TimeBar.h"

namespace {

using levelcheck::LevelId;
using levelcheck::Outcome;
namespace fs = std::filesystem;

std::string fixtureRoot() {
    fs::path local = fs::path("tests") / "tools" / "fixtures";
    if (fs::exists(local)) return local.string();
#ifdef TWINLINK_SOURCE_DIR
    return (fs::path(TWINLINK_SOURCE_DIR) / "tests" / "tools" / "fixtures").string();
#else
    return local.string();
#endif
}

// Reads levels from the fixture folder while it lives; the game's resources again afterwards.
class FixtureRoot {
  public:
    FixtureRoot() : saved_(platform::Resources::root()) { platform::Resources::setRoot(fixtureRoot()); }
    ~FixtureRoot() { platform::Resources::setRoot(saved_); }

  private:
    std::string saved_;
};

bool isHard(int32_t mode) {
    return mode != Const::GAME_MODE_NORMAL;
}

// The level shows only boards proven clearable (it has no spawners).
bool levelDealsProven(const LevelId& id) {
    GameStatic::currentMode = id.mode;
    GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
    const LevelData data(id.level, id.mode);
    return rules::provesBoards(
        rulesLevelOf(data, GameConfig::map_start_row, GameConfig::map_start_col, GameConfig::total_tile_kind));
}

// ------------------------------------------------------------------------------ shipped levels

TEST(ShippedLevels, TheCheckerKnowsEveryLevelOfEveryMode) {
    const std::vector<LevelId> all = levelcheck::allLevels();
    std::map<int32_t, int> perMode;
    for (const LevelId& id : all) ++perMode[id.mode];
    EXPECT_EQ(perMode[Const::GAME_MODE_NORMAL], 30);  // 29 levels and the tutorial board
    EXPECT_EQ(perMode[Const::GAME_MODE_HARD1], 10);
    EXPECT_EQ(perMode[Const::GAME_MODE_HARD2], 40);
    EXPECT_EQ(perMode[Const::GAME_MODE_EVENT], static_cast<int>(GameConfig::list_level_event.size()));
    // Event level n is the hard-2 file the event list names.
    for (size_t n = 0; n < GameConfig::list_level_event.size(); ++n)
        EXPECT_EQ(LevelId({Const::GAME_MODE_EVENT, static_cast<int32_t>(n + 1)}).resource(),
                  "Level/HardMode2/level" + std::to_string(GameConfig::list_level_event[n]));
    EXPECT_EQ(LevelId({Const::GAME_MODE_NORMAL, 9001}).resource(), "Level/NormalMode/level9001");
}

TEST(ShippedLevels, EveryLevelLoadsAndDealsAnEvenFullBoardInEveryMode) {
    for (const LevelId& id : levelcheck::allLevels()) {
        SCOPED_TRACE(id.label());
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        try {
            const LevelData data(id.level, id.mode);
            EXPECT_GT(data.time_dead, 0);
            EXPECT_LT(data.time_star3, data.time_star2);
            EXPECT_LT(data.time_star2, data.time_star1);
            EXPECT_LT(data.time_star1, data.time_dead);
        } catch (const LevelLoadError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        for (uint32_t seed : {1u, 2u, 3u}) {
            const levelcheck::GameResult g = levelcheck::dealLevel(id, seed);
            EXPECT_TRUE(g.dealValid) << "seed " << seed << ": " << g.problem;
            EXPECT_EQ(g.outcome, Outcome::won) << "seed " << seed;
            EXPECT_GT(g.tilesDealt, 0);
            EXPECT_EQ(g.tilesDealt % 2, 0);
        }
    }
}

// The tour of the tutorial board (level 9001, started as the tutorial screen starts it) takes its
// four pairs in order whatever the deal; after them the hint has a pair to show, and the shuffle
// has tiles to move and leaves a pair.
TEST(TutorialLevel, TheTourPairsMatchJoinInOrderAndLeaveAHintAndAShuffle) {
    const std::vector<std::pair<Vec2, Vec2>> tour = {{Vec2(8, 6), Vec2(8, 12)},
                                                     {Vec2(1, 2), Vec2(1, 15)},
                                                     {Vec2(1, 3), Vec2(1, 14)},
                                                     {Vec2(1, 5), Vec2(1, 12)}};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        levelcheck::HeadlessBoard b = levelcheck::startBoard({Const::GAME_MODE_NORMAL, 9001}, seed, true);
        ASSERT_NE(b.logic->levelData, nullptr);
        EXPECT_EQ(b.logic->level, LogicLevel::kTutorialLevel);
        Map& m = *b.map;
        int32_t tiles = 0;
        EXPECT_EQ(levelcheck::dealProblem(m, tiles), "");
        // The tour starts once the board holds a tile at (1,1).
        EXPECT_TRUE(Map::isTileCode(m.MAP[1][1]));
        levelcheck::stepFrames(1);
        for (const auto& [a, z] : tour) {
            SCOPED_TRACE(a.Print() + " " + z.Print());
            ASSERT_TRUE(Map::isTileCode(m.MAP[a.R][a.C]));
            ASSERT_EQ(m.MAP[a.R][a.C], m.MAP[z.R][z.C]);
            const int32_t score = b.logic->score;
            m.Select(a);
            m.Select(z);
            ASSERT_EQ(m.mapState, Map::MapState::eating) << "the pair was not taken";
            for (int i = 0; i < 20 && m.mapState != Map::MapState::playing; ++i) levelcheck::stepFrames(1);
            EXPECT_EQ(m.mapState, Map::MapState::playing);
            EXPECT_EQ(m.MAP[a.R][a.C], -1);
            EXPECT_EQ(m.MAP[z.R][z.C], -1);
            EXPECT_EQ(b.logic->score, score + 10);
        }
        // The hint step: a pair to show, spent from no item in the tutorial, and it can be taken.
        ASSERT_GT(m.getNumberPieceCanEat(), 0);
        m.Hint();
        ASSERT_TRUE(m.HINT_POS1 && m.HINT_POS2);
        const Vec2 h1 = *m.HINT_POS1, h2 = *m.HINT_POS2;
        EXPECT_EQ(m.MAP[h1.R][h1.C], m.MAP[h2.R][h2.C]);
        m.Select(h1);
        m.Select(h2);
        EXPECT_EQ(m.mapState, Map::MapState::eating);
        for (int i = 0; i < 20 && m.mapState != Map::MapState::playing; ++i) levelcheck::stepFrames(1);
        // The shuffle step moves tiles, keeps every kind's count and leaves a pair.
        std::map<int32_t, int32_t> before;
        std::vector<int32_t> codes;
        for (int32_t r = 1; r <= 8; ++r)
            for (int32_t c = 1; c <= 16; ++c) {
                codes.push_back(m.MAP[r][c]);
                if (m.MAP[r][c] != -1) ++before[m.MAP[r][c]];
            }
        m.RandomMap();
        std::map<int32_t, int32_t> after;
        std::vector<int32_t> codesAfter;
        for (int32_t r = 1; r <= 8; ++r)
            for (int32_t c = 1; c <= 16; ++c) {
                codesAfter.push_back(m.MAP[r][c]);
                if (m.MAP[r][c] != -1) ++after[m.MAP[r][c]];
            }
        EXPECT_EQ(before, after);
        EXPECT_NE(codes, codesAfter);
        EXPECT_GT(m.getNumberPieceCanEat(), 0);
        levelcheck::endBoard();
    }
}

// Every level of every mode, 20 seeds each, played by the random bot: normal levels are won in at
// least 95 % of the seeds, hard and event levels in at least 80 %, and no level is lost by an ice
// dead end in more than 10 %. One test per part of a mode, so they can run side by side.
struct LevelRange {
    int32_t mode;
    int32_t from, to;  // level numbers, inclusive
};

void PrintTo(const LevelRange& r, std::ostream* os) {
    *os << levelcheck::modeName(r.mode) << " " << r.from << "-" << r.to;
}

class EveryLevelPlayed : public ::testing::TestWithParam<LevelRange> {};

TEST_P(EveryLevelPlayed, TheBotWinsOftenEnoughWithoutIceDeadEnds) {
    const LevelRange range = GetParam();
    std::vector<levelcheck::LevelReport> reports;
    for (const LevelId& id : levelcheck::levelsOf(range.mode)) {
        if (id.level < range.from || id.level > range.to) continue;
        const levelcheck::LevelReport r = levelcheck::checkLevel(id, 20);
        SCOPED_TRACE(id.label());
        EXPECT_TRUE(r.loaded) << r.problem;
        EXPECT_TRUE(r.dealValid) << r.problem;
        EXPECT_EQ(r.seeds, 20);
        const double need = isHard(id.mode) ? 0.80 : 0.95;
        EXPECT_GE(r.winRate(), need) << id.label() << ": won " << r.wins << " of 20 (time " << r.timeOuts
                                     << ", ice " << r.iceDeadEnds << ", stuck " << r.stuck << ")";
        EXPECT_LE(r.iceRate(), 0.10) << id.label() << ": " << r.iceDeadEnds << " ice dead ends of 20";
        // A won game clears every tile: as many moves as pairs dealt.
        for (const levelcheck::GameResult& g : r.games) {
            if (g.outcome == Outcome::won) {
                EXPECT_EQ(g.moves * 2, g.tilesDealt) << "seed " << g.seed;
            }
        }
        // On a level without spawners every board the game showed, dealt or reshuffled, was proven
        // clearable (its order of pairs clears it on the running game).
        for (const levelcheck::GameResult& g : r.games) {
            EXPECT_EQ(g.boardsProven, g.boardsShown) << "seed " << g.seed;
            if (levelDealsProven(id)) EXPECT_GE(g.boardsShown, 1) << "seed " << g.seed;
        }
        reports.push_back(r);
    }
    EXPECT_FALSE(reports.empty());
    if (HasFailure()) std::fputs(levelcheck::formatTable(reports, true).c_str(), stderr);
}

INSTANTIATE_TEST_SUITE_P(AllModes, EveryLevelPlayed,
                         ::testing::Values(LevelRange{Const::GAME_MODE_NORMAL, 1, 15},
                                           LevelRange{Const::GAME_MODE_NORMAL, 16, 9001},
                                           LevelRange{Const::GAME_MODE_HARD1, 1, 10},
                                           LevelRange{Const::GAME_MODE_HARD2, 1, 20},
                                           LevelRange{Const::GAME_MODE_HARD2, 21, 40},
                                           LevelRange{Const::GAME_MODE_EVENT, 1, 10}),
                         [](const ::testing::TestParamInfo<LevelRange>& info) {
                             return std::string(levelcheck::modeName(info.param.mode)) + "_" +
                                    std::to_string(info.param.from) + "_" + std::to_string(info.param.to);
                         });

// ------------------------------------------------------------------------------ the checker itself

struct KnownLevel {
    int32_t level;
    Outcome outcome;
    int32_t moves;   // exact
    float timeUsed;  // within half a second
    int32_t stars;
};

TEST(LevelChecker, HandMadeLevelsEndAsTheyMust) {
    FixtureRoot root;
    const std::vector<KnownLevel> known = {
        // A plain board with all the time it needs: 64 moves of 2.5 s; the stars fall at 100 s and
        // 150 s, the last one only at 900 s.
        {1, Outcome::won, 64, 160.0f, 1},
        // Ice walled in by two stones in the corner: the check after the first removal ends it.
        {2, Outcome::ice, 1, 2.5f, 0},
        // A plain board with 51 s: taps at 2, 4.5, … 49.5 s; the countdown ends before the 21st.
        {3, Outcome::time, 20, 51.0f, 0},
    };
    for (const KnownLevel& k : known) {
        for (uint32_t seed : {1u, 7u, 40u}) {
            SCOPED_TRACE("level " + std::to_string(k.level) + " seed " + std::to_string(seed));
            const levelcheck::GameResult g = levelcheck::playLevel({Const::GAME_MODE_NORMAL, k.level}, seed);
            EXPECT_TRUE(g.dealValid) << g.problem;
            EXPECT_EQ(g.outcome, k.outcome) << levelcheck::outcomeName(g.outcome) << " " << g.problem;
            EXPECT_EQ(g.moves, k.moves);
            EXPECT_NEAR(g.timeUsed, k.timeUsed, 0.5f);
            EXPECT_EQ(g.stars, k.stars);
        }
    }
}

TEST(LevelChecker, ReportsCountOutcomesStarsAndRefusedLevels) {
    FixtureRoot root;
    const levelcheck::LevelReport won = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, 1}, 4);
    EXPECT_TRUE(won.loaded && won.dealValid);
    EXPECT_EQ(won.wins, 4);
    EXPECT_DOUBLE_EQ(won.winRate(), 1.0);
    EXPECT_DOUBLE_EQ(won.meanMoves, 64.0);
    EXPECT_EQ(won.stars, (std::array<int32_t, 4>{0, 4, 0, 0}));
    EXPECT_NEAR(won.meanTimeWon, 160.0, 0.5);
    EXPECT_FLOAT_EQ(won.timeDead, 1000);
    EXPECT_FLOAT_EQ(won.timeStar3, 100);
    ASSERT_EQ(won.games.size(), 4u);
    EXPECT_EQ(won.games[0].seed, 1u);
    EXPECT_EQ(won.games[3].seed, 4u);

    const levelcheck::LevelReport ice = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, 2}, 3);
    EXPECT_EQ(ice.wins, 0);
    EXPECT_EQ(ice.iceDeadEnds, 3);
    EXPECT_DOUBLE_EQ(ice.iceRate(), 1.0);
    EXPECT_DOUBLE_EQ(ice.meanMoves, 1.0);

    const levelcheck::LevelReport late = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, 3}, 2);
    EXPECT_EQ(late.timeOuts, 2);
    EXPECT_EQ(late.stars, (std::array<int32_t, 4>{0, 0, 0, 0}));

    // One stone leaves an odd number of cells: the game's deal refuses it.
    const levelcheck::LevelReport odd = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, 4}, 2);
    EXPECT_TRUE(odd.loaded);
    EXPECT_FALSE(odd.dealValid);
    EXPECT_EQ(odd.noDeal, 2);
    EXPECT_EQ(odd.wins, 0);
    EXPECT_NE(odd.problem.find("Amount of pieces must be even"), std::string::npos) << odd.problem;

    // Missing star times and a missing file: the level is not loaded, and no game is played.
    for (int32_t level : {5, 6}) {
        const levelcheck::LevelReport bad = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, level}, 2);
        EXPECT_FALSE(bad.loaded) << level;
        EXPECT_FALSE(bad.dealValid) << level;
        EXPECT_TRUE(bad.games.empty()) << level;
        EXPECT_FALSE(bad.problem.empty()) << level;
    }
}

// With --proof the checker finds each seed's proven deal and fails on a level without spawners
// whose deals were not all proven clearable: a plain board is, ice walled in by stones never is.
TEST(LevelChecker, TheProofReportFailsOnALevelBelowAHundredPercent) {
    FixtureRoot root;  // the command line's --resources stays set; the game's resources come back after
    const std::vector<std::string> common = {"--resources", fixtureRoot(), "--mode", "normal", "--seeds", "3",
                                             "--jobs", "1", "--proof", "--no-times"};
    auto run = [&](const std::string& level, std::string& out) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--level", level});
        std::string err;
        out.clear();
        return levelcheck::runCommandLine(args, out, err);
    };
    std::string out;
    EXPECT_EQ(run("1", out), 0) << out;
    EXPECT_NE(out.find("proven%"), std::string::npos) << out;
    EXPECT_EQ(out.find("NOT PROVEN"), std::string::npos) << out;
    EXPECT_EQ(run("2", out), 1) << out;
    EXPECT_NE(out.find("NOT PROVEN"), std::string::npos) << out;
    // Without --proof the same level passes: its deals are valid.
    std::string err;
    EXPECT_EQ(levelcheck::runCommandLine({"--resources", fixtureRoot(), "--mode", "normal", "--level", "2", "--seeds",
                                          "3", "--jobs", "1"},
                                         out, err),
              0);

    levelcheck::PlayOptions proving;
    proving.proof = true;
    const levelcheck::LevelReport plain = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, 1}, 3, proving);
    EXPECT_TRUE(plain.proves);
    EXPECT_EQ(plain.deals, 3);
    EXPECT_EQ(plain.dealsProven, 3);
    EXPECT_TRUE(plain.fullyProven());
    EXPECT_GE(plain.solveSeconds.size(), 3u);
    const levelcheck::LevelReport walled = levelcheck::checkLevel({Const::GAME_MODE_NORMAL, 2}, 3, proving);
    EXPECT_EQ(walled.dealsProven, 0);
    EXPECT_FALSE(walled.fullyProven());
    EXPECT_TRUE(walled.undecided.empty());  // every deal is stuck at once, none undecided
    for (const levelcheck::GameResult& g : walled.games) EXPECT_EQ(g.dealAttempts, rules::ProofBudget{}.attempts);
    // The report crosses the workers' pipe whole.
    const levelcheck::LevelReport back = levelcheck::reportFromWire(levelcheck::reportToWire(plain));
    EXPECT_EQ(back.dealsProven, plain.dealsProven);
    EXPECT_EQ(back.firstDealsProven, plain.firstDealsProven);
    EXPECT_EQ(back.solveSeconds, plain.solveSeconds);
    ASSERT_EQ(back.games.size(), plain.games.size());
    EXPECT_EQ(back.games[0].dealAttempts, plain.games[0].dealAttempts);
}

TEST(LevelChecker, TheSameSeedPlaysTheSameGame) {
    // A shipped level with rules, ice and a clock, so every mechanic takes part.
    const LevelId id{Const::GAME_MODE_NORMAL, 29};
    for (uint32_t seed : {3u, 11u}) {
        const levelcheck::GameResult a = levelcheck::playLevel(id, seed);
        const levelcheck::GameResult b = levelcheck::playLevel(id, seed);
        EXPECT_EQ(a.outcome, b.outcome);
        EXPECT_EQ(a.moves, b.moves);
        EXPECT_EQ(a.reshuffles, b.reshuffles);
        EXPECT_FLOAT_EQ(a.timeUsed, b.timeUsed);
    }
}

TEST(LevelChecker, CommandLineJsonAndTable) {
    const std::string saved = platform::Resources::root();
    std::string out, err;
    const int code = levelcheck::runCommandLine({"--resources", fixtureRoot(), "--mode", "normal", "--level",
                                                 "1-2,4", "--seeds", "2", "--json", "--no-times"},
                                                out, err);
    platform::Resources::setRoot(saved);
    EXPECT_EQ(code, 1) << "level 4 does not deal";
    const nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << out;
    EXPECT_FALSE(j.contains("seconds"));
    EXPECT_EQ(j["seeds_per_level"], 2);
    ASSERT_EQ(j["levels"].size(), 3u);
    const nlohmann::json& l1 = j["levels"][0];
    EXPECT_EQ(l1["mode"], "normal");
    EXPECT_EQ(l1["level"], 1);
    EXPECT_EQ(l1["resource"], "Level/NormalMode/level1");
    EXPECT_EQ(l1["deal_valid"], true);
    EXPECT_EQ(l1["win_rate"], 1.0);
    EXPECT_EQ(l1["mean_moves"], 64.0);
    EXPECT_EQ(l1["stars"], nlohmann::json::array({0, 2, 0, 0}));
    EXPECT_EQ(l1["time_dead"], 1000.0);
    EXPECT_FALSE(l1.contains("seconds"));
    EXPECT_EQ(j["levels"][1]["losses"]["ice"], 2);
    EXPECT_EQ(j["levels"][1]["ice_rate"], 1.0);
    EXPECT_EQ(j["levels"][2]["deal_valid"], false);
}

TEST(LevelChecker, WorkerProcessesReportWhatOneProcessReports) {
    // Every game with its final board, so a report that lost anything on its way back would differ.
    const std::string saved = platform::Resources::root();
    std::string serial, parallel, err;
    const std::vector<std::string> args = {"--resources", fixtureRoot(), "--mode", "normal", "--level", "1-4",
                                           "--seeds", "3", "--json", "--games", "--boards", "--no-times"};
    auto with = [&](const std::string& jobs) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--jobs", jobs});
        return a;
    };
    const int one = levelcheck::runCommandLine(with("1"), serial, err);
    const int three = levelcheck::runCommandLine(with("3"), parallel, err);
    platform::Resources::setRoot(saved);
    EXPECT_EQ(one, 1) << err;
    EXPECT_EQ(three, one) << err;
    ASSERT_TRUE(nlohmann::json::parse(serial, nullptr, false).is_object()) << serial;
    EXPECT_EQ(parallel, serial);
}

// What a child process limited to the first `cpus` processors of this one's mask would start by
// default: the workers counted by defaultJobs, and the count the usage text names; -1 when the
// child could not be set up.
std::pair<int, int> defaultJobsUnderMask(int cpus) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        cpu_set_t mine, narrow;
        CPU_ZERO(&narrow);
        int kept = 0;
        if (::sched_getaffinity(0, sizeof mine, &mine) == 0)
            for (int c = 0; c < CPU_SETSIZE && kept < cpus; ++c)
                if (CPU_ISSET(c, &mine)) CPU_SET(c, &narrow), ++kept;
        int answer[2] = {-1, -1};
        if (kept == cpus && ::sched_setaffinity(0, sizeof narrow, &narrow) == 0) {
            std::string out, err;
            levelcheck::runCommandLine({"--help"}, out, err);
            const size_t here = out.find("here ");
            answer[0] = levelcheck::defaultJobs();
            answer[1] = here == std::string::npos ? -1 : std::atoi(out.c_str() + here + 5);
        }
        const ssize_t written = ::write(fds[1], answer, sizeof answer);
        ::_exit(written == sizeof answer ? 0 : 1);
    }
    ::close(fds[1]);
    int answer[2] = {-1, -1};
    const ssize_t got = pid > 0 ? ::read(fds[0], answer, sizeof answer) : 0;
    ::close(fds[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return got == sizeof answer ? std::pair{answer[0], answer[1]} : std::pair{-1, -1};
}

TEST(LevelChecker, DefaultJobsFollowTheProcessorsTheProcessMayRunOn) {
    cpu_set_t mine;
    ASSERT_EQ(::sched_getaffinity(0, sizeof mine, &mine), 0);
    if (CPU_COUNT(&mine) < 2) GTEST_SKIP() << "needs two processors";
    for (int cpus : {1, 2}) {
        const auto [jobs, named] = defaultJobsUnderMask(cpus);
        EXPECT_EQ(jobs, cpus) << "under a mask of " << cpus;
        EXPECT_EQ(named, cpus) << "the usage text under a mask of " << cpus;
    }
}

TEST(LevelChecker, TheTableIsAligned) {
    FixtureRoot root;
    std::vector<levelcheck::LevelReport> reports;
    for (int32_t level : {1, 2, 3})
        reports.push_back(levelcheck::checkLevel({Const::GAME_MODE_NORMAL, level}, 1));
    std::istringstream in(levelcheck::formatTable(reports));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    // Every right-aligned column ends where its heading ends.
    for (const char* heading : {"win%", "moves", "ice", "limit"}) {
        const size_t end = lines[0].find(heading) + std::string(heading).size();
        for (size_t i = 1; i < lines.size(); ++i) {
            ASSERT_GE(lines[i].size(), end) << lines[i];
            EXPECT_NE(lines[i][end - 1], ' ') << heading << ": " << lines[i];
            EXPECT_TRUE(end == lines[i].size() || lines[i][end] == ' ') << heading << ": " << lines[i];
        }
    }
    EXPECT_NE(lines[1].find("100.0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("  0.0"), std::string::npos) << lines[2];
}

TEST(LevelChecker, BadArgumentsAreRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--seeds", "0"},
                                                                                      {"--seeds"},
                                                                                      {"--mode", "easy"},
                                                                                      {"--level", "5-2"},
                                                                                      {"--level", "x"},
                                                                                      {"--bot", "clever"},
                                                                                      {"--move-seconds", "0"},
                                                                                      {"--frobnicate"}}) {
        std::string out, err;
        EXPECT_EQ(levelcheck::runCommandLine(args, out, err), 2) << args[0];
        EXPECT_FALSE(err.empty()) << args[0];
    }
}

#ifdef TWINLINK_LEVELCHECK
TEST(LevelChecker, TheProgramPrintsJson) {
    const std::string cmd = std::string("\"") + TWINLINK_LEVELCHECK + "\" --resources \"" + fixtureRoot() +
                            "\" --mode normal --level 2 --seeds 1 --json 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0);
    const nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << out;
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["ice_dead_ends"], 1);
    EXPECT_TRUE(j.contains("seconds"));
}
#endif

}  // namespace
