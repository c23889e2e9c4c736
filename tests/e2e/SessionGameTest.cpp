// Whole games through the headless binary: win a level and go on; lose by time, recover for
// coins and win; pause and resume; quit mid-level and resume from the store at the same state;
// and the store under SIGKILL at random moments of a scripted game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessRun.h"
#include "app/CommandLine.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "board/SavedGame.h"

extern char** environ;

namespace {

using nlohmann::json;
using platform::Storage;

// The common headless options: fixed step, small offscreen size (fast software drawing).
std::vector<std::string> baseArgs(const ScratchDir& dir, uint32_t seed) {
    return {"--headless", "--dt", "0.1",        "--seed",  std::to_string(seed), "--width", "320",
            "--height",   "180",  "--data-dir", dir.path()};
}

pid_t spawnGame(const std::vector<std::string>& args, const std::string& logFile) {
    std::vector<std::string> all = {TWINLINK_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Runs the game to its end; the exit code, or -1 when it did not exit normally.
int runGame(const std::vector<std::string>& args, const std::string& logFile) {
    const pid_t pid = spawnGame(args, logFile);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The end of a game's log.
std::string tail(const std::string& path) {
    return lastBytes(ScratchDir::read(path), 3000);
}

// Script lines that take `pairs` takeable pairs through the two pair markers.
std::string playPairs(int pairs, const char* wait = "0.6") {
    std::string s;
    for (int i = 0; i < pairs; ++i)
        s += std::string("tap PairCell1\nwait_frames 1\ntap PairCell2\nwait ") + wait + "\n";
    return s;
}

// Store values read with the game not running.
struct StoreView {
    explicit StoreView(const std::string& dbPath) { Storage::openFile(dbPath); }
    ~StoreView() { Storage::close(); }
    int i(const std::string& key, int def = 0) { return Storage::getInt(key, def); }
    std::string s(const std::string& key) { return Storage::getString(key, ""); }
};

void seedStore(const std::string& dbPath, const std::map<std::string, int>& values) {
    Storage::openFile(dbPath);
    for (const auto& [k, v] : values) Storage::setInt(k, v);
    Storage::persist();
    Storage::close();
}

// Board codes of the playable cells from a state dump.
std::vector<int> boardOf(const json& dump) {
    std::vector<int> out;
    if (!dump.contains("map")) return out;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) out.push_back(dump["map"][r][c].get<int>());
    return out;
}

class SessionGame : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        ASSERT_FALSE(dir.path().empty());
    }
    std::string db() const { return dir.file("save.db"); }
    std::string log() const { return dir.file("game.log"); }
    // Runs a script; fails the test with the log's end when the game does not finish cleanly.
    void play(const std::string& script, std::vector<std::string> extra, uint32_t seed = 3) {
        ScratchDir::write(dir.file("script.txt"), script);
        std::vector<std::string> args = baseArgs(dir, seed);
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--script");
        args.push_back(dir.file("script.txt"));
        const int code = runGame(args, log());
        ASSERT_EQ(code, 0) << tail(log());
    }
    // A state dump; an empty object when the game did not write it.
    json dump(const std::string& name) const {
        json j = readJson(dir.file(name));
        return j.is_discarded() ? json::object() : j;
    }
    std::string at(const std::string& name) const { return dir.file(name); }
    ScratchDir dir;
};

TEST_F(SessionGame, WinALevelAndGoOnToTheNext) {
    const std::string script = "wait_frames 3\n" + playPairs(70) + "wait 1\ndump " + at("won.json") +
                               "\ntap NextButton\nwait 1\ndump " + at("next.json") + "\nquit\n";
    play(script, {"--scene", "GamePlay", "--mode", "normal", "--level", "1"});
    const json won = dump("won.json"), next = dump("next.json");
    ASSERT_TRUE(won.contains("mapState")) << tail(log());
    EXPECT_EQ(won["mapState"], 4);  // result
    EXPECT_EQ(won["tiles"], 0);
    EXPECT_EQ(won["level"], 2);  // the session already moved on
    const int score = won["score"];
    EXPECT_GE(score, 64 * 10);
    EXPECT_EQ(next["level"], 2);
    EXPECT_GT(next["tiles"].get<int>(), 0);
    EXPECT_EQ(next["score"], score);
    EXPECT_NE(next["mapState"], 4);
    EXPECT_TRUE(next["timeRun"]);
    StoreView store(db());
    EXPECT_EQ(store.i("current_level"), 2);
    EXPECT_EQ(store.i("current_score"), score);
    EXPECT_EQ(store.i("can_continue"), 1);
    EXPECT_EQ(store.i("best_score1"), score);
    EXPECT_GE(store.i("number_star_level1"), 1);
    EXPECT_GE(store.i("level_lock"), 3);
    EXPECT_EQ(store.i("num_item_type_2"), 9);  // the next level cost one energy
    // The new level's board is saved with its first removal; until then a resume deals it afresh.
    EXPECT_EQ(store.s("map_data"), "");
}

TEST_F(SessionGame, TheNextLevelsClockWaitsBehindTheAdvertisementShownOnNext) {
    // Advertisements that always load at once: the game's own card shows when Next is tapped (and
    // never at start, where only an advertising network's would).
    ScratchDir::write(dir.file("settings.json"),
                      R"({"ads_no_fill": false, "ads_first_load_latency": 0, "ads_load_latency": 0})");
    seedStore(db(), {{"tutorial", 1}});  // not the very first start
    const std::string script = "wait_frames 3\nwait 1\n" + playPairs(70) +
                               "wait 1\ntap NextButton\nwait 1\ndump " + at("shown.json") + "\nwait 5\ndump " +
                               at("behind.json") + "\ntap AdCloseButton\nwait 2\ndump " + at("after.json") +
                               "\nquit\n";
    play(script, {"--scene", "GamePlay", "--mode", "normal", "--level", "1"});
    const json shown = dump("shown.json"), behind = dump("behind.json"), after = dump("after.json");
    ASSERT_TRUE(shown.contains("timeRemain") && behind.contains("timeRemain") && after.contains("timeRemain"))
        << tail(log());
    EXPECT_EQ(shown["level"], 2);
    EXPECT_TRUE(shown["timeRun"]);  // the next level has started, behind the card
    // Five seconds behind the card change nothing; closing it lets the clock go on.
    EXPECT_EQ(behind["timeRemain"], shown["timeRemain"]);
    EXPECT_NEAR(after["timeRemain"].get<float>(), behind["timeRemain"].get<float>() - 2.0f, 0.25f);
}

TEST_F(SessionGame, ResumingKeepsASpawnerSavedBeforeItChoseACell) {
    // Hard 2, level 20 has a spawner; its first wait outlasts the eight pairs.
    play("wait_frames 3\n" + playPairs(8) + "wait 40\ndump " + at("quit.json") + "\nquit\n",
         {"--scene", "GamePlay", "--mode", "hard2", "--level", "20"});
    ASSERT_FALSE(dump("quit.json")["spawners"].empty()) << tail(log());
    play("wait_frames 2\ndump " + at("resumed.json") + "\nwait 60\ndump " + at("later.json") + "\nquit\n",
         {"--continue"});
    const json resumed = dump("resumed.json"), later = dump("later.json");
    EXPECT_EQ(resumed["level"], 20);
    ASSERT_EQ(resumed["spawners"].size(), dump("quit.json")["spawners"].size()) << tail(log());
    EXPECT_EQ(resumed["spawners"][0]["state"], 0);  // still waiting, as saved
    bool ran = false;  // and later it runs its clock over a tile of the board
    for (const json& sp : later["spawners"]) ran = ran || (sp["state"] == 1 && sp.contains("pos"));
    EXPECT_TRUE(ran) << later["spawners"].dump();
}

TEST_F(SessionGame, LoseByTimeRecoverForCoinsAndWin) {
    seedStore(db(), {{"player_coin", 12}});
    const std::string script = "wait 222\ndump " + at("lost.json") + "\nscreenshot " + at("recover.png") +
                               "\ntap RecoverButton\nwait 1\ndump " + at("recovered.json") + "\n" +
                               playPairs(80) + "wait 1\ndump " + at("won.json") + "\nquit\n";
    play(script, {"--scene", "GamePlay", "--mode", "hard2", "--level", "37"});
    const json lost = dump("lost.json"), recovered = dump("recovered.json"), won = dump("won.json");
    ASSERT_TRUE(lost.contains("mapState")) << tail(log());
    EXPECT_EQ(lost["mapState"], 6);  // the recover-life offer
    EXPECT_TRUE(lost["isGameOver"]);
    EXPECT_TRUE(lost["deadTypeTimeOver"]);
    EXPECT_FALSE(lost["timeRun"]);
    EXPECT_FALSE(recovered["isGameOver"]);
    EXPECT_TRUE(recovered["timeRun"]);
    EXPECT_GT(recovered["timeRemain"].get<double>(), 200.0);  // a full timer again
    EXPECT_EQ(recovered["level"], 37);
    EXPECT_EQ(won["mapState"], 4) << tail(log());
    EXPECT_EQ(won["tiles"], 0);
    StoreView store(db());
    EXPECT_EQ(store.i("player_coin"), 7);
    EXPECT_EQ(store.i("count_play_again"), 1);
    EXPECT_GE(store.i("num_item_type_0"), 20);  // 10 of the mode, 10 of the gift, and rewards
    EXPECT_GE(store.i("num_item_type_1"), 20);
    EXPECT_EQ(store.i("current_level"), 38);
    const json coinLog = json::parse(store.s("log_use_coin_data"), nullptr, false);
    ASSERT_TRUE(coinLog.is_array());
    ASSERT_EQ(coinLog.size(), 1u);
    EXPECT_EQ(coinLog[0]["coin_use"], "5");
    EXPECT_EQ(coinLog[0]["coin_remain"], "7");
}

TEST_F(SessionGame, PauseStopsTheLevelAndResumeGoesOn) {
    const std::string script =
        "wait 2\n" + playPairs(2) + "tap PauseButton\nwait 0.5\ndump " + at("p1.json") + "\nwait 5\ndump " +
        at("p2.json") + "\ntap_xy 16 16\nwait_frames 1\ntap_xy 304 16\n" + "wait 1\ndump " + at("p3.json") +
        "\ntap ResumeButton\nwait 1\ndump " + at("r.json") + "\nquit\n";
    play(script, {"--scene", "GamePlay", "--mode", "normal", "--level", "1"});
    const json p1 = dump("p1.json"), p2 = dump("p2.json"), p3 = dump("p3.json"), r = dump("r.json");
    ASSERT_TRUE(p1.contains("mapState")) << tail(log());
    EXPECT_EQ(p1["mapState"], 5);
    EXPECT_FALSE(p1["timeRun"]);
    EXPECT_EQ(p2["timeRemain"], p1["timeRemain"]);
    EXPECT_EQ(p2["boardTime"], p1["boardTime"]);
    EXPECT_EQ(p3["tiles"], p1["tiles"]);  // the board takes no taps while paused
    EXPECT_EQ(r["mapState"], 1);
    EXPECT_TRUE(r["timeRun"]);
    const double gone = p1["timeRemain"].get<double>() - r["timeRemain"].get<double>();
    EXPECT_GT(gone, 0.5);
    EXPECT_LT(gone, 1.5);
}

TEST_F(SessionGame, QuitThroughThePauseMenuAndResumeAtTheSameState) {
    const std::string first = "wait_frames 3\n" + playPairs(12) + "tap HintButton\nwait 1\n" + playPairs(3) +
                              "wait 1\ntap PauseButton\nwait 0.5\ndump " + at("paused.json") +
                              "\ntap PauseMenu\nwait 1\nquit\n";
    play(first, {"--scene", "GamePlay", "--mode", "normal", "--level", "2"});
    int hints = 0;
    {
        StoreView store(db());
        hints = store.i("num_item_type_0", -1);
        EXPECT_EQ(hints, 4);  // 5 of the mode, one used
        EXPECT_EQ(store.i("can_continue"), 1);
    }
    play("wait_frames 2\ndump " + at("resumed.json") + "\nquit\n", {"--continue"}, 77);
    const json paused = dump("paused.json"), resumed = dump("resumed.json");
    ASSERT_TRUE(resumed.contains("map")) << tail(log());
    EXPECT_EQ(boardOf(resumed), boardOf(paused));
    EXPECT_EQ(resumed["score"], paused["score"]);
    EXPECT_EQ(resumed["level"], 2);
    EXPECT_EQ(resumed["tiles"], paused["tiles"]);
    EXPECT_LT(resumed["tiles"].get<int>(), 128 - 2 * 10);
    // The pause menu saved the remaining whole seconds; the resumed timer has run a frame or two.
    const double savedWhole = std::floor(paused["timeRemain"].get<double>());
    EXPECT_NEAR(resumed["timeRemain"].get<double>(), savedWhole - 0.2, 0.25);
    EXPECT_TRUE(resumed["timeRun"]);
    StoreView store(db());
    EXPECT_EQ(store.i("num_item_type_0", -1), hints);
}

TEST_F(SessionGame, QuitMidLevelAndResumeFromTheLastSave) {
    const std::string first =
        "wait_frames 3\n" + playPairs(9) + "wait 1\ndump " + at("last.json") + "\nquit\n";
    play(first, {"--scene", "GamePlay", "--mode", "hard1", "--level", "1"});
    play("wait_frames 1\ndump " + at("resumed.json") + "\nquit\n", {"--continue"}, 78);
    const json last = dump("last.json"), resumed = dump("resumed.json");
    ASSERT_TRUE(resumed.contains("map")) << tail(log());
    EXPECT_EQ(resumed["mode"], 1);
    EXPECT_EQ(boardOf(resumed), boardOf(last));
    EXPECT_EQ(resumed["score"], last["score"]);
    // The time is saved after each removal and every 3 seconds of play.
    EXPECT_NEAR(resumed["timeRemain"].get<double>(), last["timeRemain"].get<double>(), 3.2);
}

TEST_F(SessionGame, RecoveringAResumedGameRestartsTheLevelWithTheFullTime) {
    play(
        "wait_frames 3\n" + playPairs(4) + "wait 1\ntap PauseButton\nwait 0.5\ntap PauseMenu\nwait 1\nquit\n",
        {"--scene", "GamePlay", "--mode", "normal", "--level", "3"});
    {
        // Three seconds left in the saved game, and coins for a recovery.
        StoreView store(db());
        const auto shorter = SavedGame::withTime(store.s("map_data"), 3);
        ASSERT_TRUE(shorter);
        Storage::setString("map_data", *shorter);
        Storage::setInt("player_coin", 9);
        Storage::persist();
    }
    // The time runs out after 3 s; the offer follows the time's-up banner.
    play("wait 5\ndump " + at("lost.json") + "\ntap RecoverButton\nwait 1\ndump " + at("recovered.json") +
             "\nquit\n",
         {"--continue"}, 31);
    const json lost = dump("lost.json"), recovered = dump("recovered.json");
    ASSERT_TRUE(lost.contains("mapState")) << tail(log());
    EXPECT_EQ(lost["mapState"], 6);
    EXPECT_TRUE(lost["deadTypeTimeOver"]);
    EXPECT_FALSE(recovered["isGameOver"]);
    EXPECT_EQ(recovered["level"], 3);
    EXPECT_EQ(recovered["tiles"], 128);                       // a fresh deal, not the saved board
    EXPECT_GT(recovered["timeRemain"].get<double>(), 400.0);  // the level's 430 s, not the saved 3
    StoreView store(db());
    EXPECT_EQ(store.i("player_coin"), 4);
    EXPECT_EQ(store.i("count_play_again"), 1);
}

TEST(ContinueOption, ResumesAndCannotBeCombinedWithANewGame) {
    const CommandLine resume = CommandLine::parse(std::vector<std::string>{"--continue", "--headless"});
    EXPECT_TRUE(resume.error.empty()) << resume.error;
    EXPECT_TRUE(resume.launch.continueGame);
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{"--headless"}).launch.continueGame);
    for (const auto& args :
         {std::vector<std::string>{"--continue", "--mode", "hard1"},
          std::vector<std::string>{"--level", "3", "--continue"}, std::vector<std::string>{"--continue=1"}})
        EXPECT_FALSE(CommandLine::parse(args).error.empty()) << args[0];
}

// ------------------------------------------------------------------------------ SIGKILL

// Values that the scripted game below only ever raises.
std::map<std::string, int> risingValues() {
    std::map<std::string, int> v;
    for (const char* k : {"player_coin", "num_item_type_0", "num_item_type_1", "num_item_type_2",
                          "level_lock", "high_score", "number_level_pass"})
        v[k] = Storage::getInt(k, 0);
    for (int level = 1; level <= 29; ++level) {
        v["best_score" + std::to_string(level)] = Storage::getInt("best_score" + std::to_string(level), 0);
        v["number_star_level" + std::to_string(level)] =
            Storage::getInt("number_star_level" + std::to_string(level), 0);
    }
    return v;
}

// Every tile kind of a saved board appears an even number of times (pairs leave together).
bool pairsComplete(const nlohmann::ordered_json& root) {
    std::map<int, int> counts;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            const int id = SavedGame::cell(root["map_data"], r, c);
            if (id >= 0 && id < 36) ++counts[id];
        }
    for (const auto& [id, n] : counts)
        if (n % 2 != 0) return false;
    return true;
}

// Script lines that take `pairs` pairs and, after each pair and its save, write a state dump
// numbered from 1 into `folder`: the game's report that the save of that pair is done.
std::string playPairsReporting(int pairs, const std::string& folder) {
    std::string s = "wait_frames 2\n";
    for (int i = 1; i <= pairs; ++i)
        s += "tap PairCell1\nwait_frames 1\ntap PairCell2\nwait 0.6\ndump " + folder + "/p" +
             std::to_string(i) + ".json\n";
    return s;
}

// Waits until the running game has written the dump `path` in full (the event, not a time), or
// until it ends on its own; false when it ended first.
bool awaitReport(pid_t pid, const std::string& path, json* report) {
    for (;;) {
        if (std::filesystem::exists(path)) {
            json j = readJson(path);
            if (!j.is_discarded() && j.is_object()) {
                *report = j;
                return true;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Tiles (kinds 0..35) on a saved board.
int tilesOf(const nlohmann::ordered_json& root) {
    int n = 0;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 16; ++c) {
            const int id = SavedGame::cell(root["map_data"], r, c);
            n += id >= 0 && id < 36;
        }
    return n;
}

TEST_F(SessionGame, KilledAtRandomMomentsTheStoreAlwaysOpensAndNothingGoesBack) {
    constexpr int kKills = 200;
    seedStore(db(), {{"player_coin", 30}});
    std::mt19937 rng(20240601);
    // Each run is killed after the game reports the save of its n-th pair, plus a little jitter
    // so that kills also land inside later commits; what is asserted holds at any moment.
    std::uniform_int_distribution<int> pairsBeforeKill(1, 4);
    std::uniform_int_distribution<int> jitterMs(0, 40);
    std::map<std::string, int> before;
    {
        StoreView store(db());
        before = risingValues();
    }
    int withBoard = 0, levelsSeen = 0, lastLevel = 0, lastScore = 0;
    for (int i = 0; i < kKills; ++i) {
        const std::string reports = dir.file("reports" + std::to_string(i));
        ScratchDir::write(dir.file("kill.txt"), playPairsReporting(600, reports));
        std::vector<std::string> args = baseArgs(dir, static_cast<uint32_t>(i + 1));
        if (i == 0) {
            args.insert(args.end(), {"--scene", "GamePlay", "--mode", "normal", "--level", "1"});
        } else {
            args.push_back("--continue");
        }
        args.push_back("--script");
        args.push_back(dir.file("kill.txt"));
        const pid_t pid = spawnGame(args, log());
        ASSERT_GT(pid, 0);
        json report;
        const int n = pairsBeforeKill(rng);
        const bool reported = awaitReport(pid, reports + "/p" + std::to_string(n) + ".json", &report);
        ASSERT_TRUE(reported) << "the game ended before its report at kill " << i << "\n" << tail(log());
        std::this_thread::sleep_for(std::chrono::milliseconds(jitterMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill at kill " << i << "\n" << tail(log());
        std::filesystem::remove_all(reports);

        StoreView store(db());
        const std::map<std::string, int> now = risingValues();
        for (const auto& [key, value] : now)
            ASSERT_GE(value, before.at(key)) << key << " went back after kill " << i;
        before = now;
        // A save was reported before the kill: the game can be continued, at the reported level
        // or later, with the score so far.
        ASSERT_GE(store.i("can_continue"), 1) << "the saved game was lost at kill " << i;
        const int level = store.i("current_level", 1);
        const int score = store.i("current_score");
        const int reportedLevel = report.value("level", 1);
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 29);
        ASSERT_GE(level, lastLevel) << "kill " << i;
        ASSERT_GE(level, reportedLevel) << "kill " << i;
        if (level == lastLevel) {
            ASSERT_GE(score, lastScore) << "kill " << i;
        }
        levelsSeen += level > lastLevel;
        lastLevel = level;
        lastScore = score;
        const std::string text = store.s("map_data");
        const bool reportedPlaying = report.value("mapState", -1) == 1 && report.value("tiles", 0) > 0;
        if (level == reportedLevel && reportedPlaying) {
            // The board of the reported save, or a later one: never the board before it.
            ASSERT_FALSE(text.empty()) << "no saved board after the reported save at kill " << i;
        }
        if (!text.empty()) {
            std::string why;
            const auto root = SavedGame::parse(text, &why);
            ASSERT_TRUE(root) << "kill " << i << ": " << why << "\n" << text;
            ASSERT_TRUE(pairsComplete(*root)) << "kill " << i << ": a pair was torn\n" << text;
            if (level == reportedLevel && reportedPlaying)
                ASSERT_LE(tilesOf(*root), report.value("tiles", 0)) << "kill " << i << ": the saved board went back";
            ++withBoard;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "the store was unusable at kill " << i;
    }
    std::printf("%d kills: %d found a saved board, level %d reached with %d points\n", kKills, withBoard,
                lastLevel, lastScore);
    EXPECT_GE(levelsSeen, 2);  // every run takes at least one pair: the game goes on across the kills
    // The last saved game loads: the board on screen holds the stored tiles (a stored board
    // without a pair is reshuffled as it loads, so the kinds are compared cell set by cell set).
    std::string text;
    {
        StoreView store(db());
        text = store.s("map_data");
    }
    play("wait_frames 1\ndump " + at("final.json") + "\nquit\n", {"--continue"}, 9);
    if (!text.empty()) {
        const auto root = SavedGame::parse(text);
        ASSERT_TRUE(root);
        const std::vector<int> board = boardOf(dump("final.json"));
        ASSERT_EQ(board.size(), 128u) << tail(log());
        std::map<int, int> shown, stored;
        int i = 0;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c, ++i) {
                ++shown[board[static_cast<size_t>(i)]];
                ++stored[SavedGame::cell((*root)["map_data"], r, c)];
            }
        EXPECT_EQ(shown, stored);
    }
}

}  // namespace
