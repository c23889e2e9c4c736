// Whole-game scripts on the headless binary: a level played from the deal to the win using hints,
// and a level that runs out of time and is given up. Screenshots are kept for review when
// TWINLINK_KEEP_SHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder whose screenshots are copied to TWINLINK_KEEP_SHOTS, when that names a folder,
// before the folder goes.
class ShotsDir : public ScratchDir {
  public:
    ~ShotsDir() {
        const char* keep = std::getenv("TWINLINK_KEEP_SHOTS");
        if (!keep || !*keep || path().empty()) return;
        std::error_code ec;
        fs::create_directories(keep, ec);
        for (const auto& e : fs::directory_iterator(path(), ec))
            if (e.path().extension() == ".png")
                fs::copy_file(e.path(), fs::path(keep) / e.path().filename(),
                              fs::copy_options::overwrite_existing, ec);
    }
};

int tilesLeft(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& row : dump["map"])
        for (const auto& v : row) {
            const int code = v.get<int>();
            if (code >= 0 && code < 36) ++n;
        }
    return n;
}

TEST(GamePlayScript, PlaysALevelFromTheDealToTheWinUsingHints) {
    ShotsDir dir;
    std::string script =
        "wait 0.5\nscreenshot " + dir.file("win_start.png") + "\ndump " + dir.file("start.json") + "\n";
    // Each round asks for a hint (while hint items last) and takes the hinted pair, or the next
    // takeable pair once the items are spent; reshuffles happen on their own.
    for (int i = 0; i < 90; ++i) {
        script += "tap HintButton\nwait 0.2\n";
        if (i == 1) script += "screenshot " + dir.file("win_hint.png") + "\n";
        script += "tap PairCell1\ntap PairCell2\n";
        if (i == 20) script += "wait_frames 2\nscreenshot " + dir.file("win_line.png") + "\n";
        script += "wait 0.7\n";
    }
    script += "wait 1\ndump " + dir.file("end.json") + "\nscreenshot " + dir.file("win_end.png") + "\nquit\n";
    const RunResult r =
        runScript(dir, "win.txt", script,
                  // --verbose: the level log's debug line tells the win.
                  "--scene GamePlay --mode 0 --level 1 --dt 0.1 --seed 11 --width 960 --height 540 --verbose");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 4000);

    const nlohmann::json start = readJson(dir.file("start.json"));
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(tilesLeft(start), 128);
    EXPECT_EQ(start["mapState"], 1);

    const nlohmann::json end = readJson(dir.file("end.json"));
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(tilesLeft(end), 0);
    EXPECT_EQ(end["mapState"], 4);  // result
    EXPECT_FALSE(end["isGameOver"].get<bool>());
    EXPECT_GE(end["score"].get<int>(), 640);  // 64 pairs of 10, plus the time bonus
    EXPECT_NE(r.output.find("\"status_name\":\"Pass\""), std::string::npos);
    for (const char* shot : {"win_start.png", "win_hint.png", "win_line.png", "win_end.png"})
        EXPECT_EQ(pngSize(dir.file(shot)), std::make_pair(960, 540)) << shot;
}

// The text of the shown interface element whose path ends with `path`; empty when there is none.
std::string shownText(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& e : dump["ui"]) {
        const std::string p = e["path"].get<std::string>();
        if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
            e["alpha"].get<float>() > 0.5f)
            return e.value("text", std::string());
    }
    return "";
}

TEST(GamePlayScript, RunsOutOfTimeAndGivesUp) {
    ShotsDir dir;
    // Hard-2 level 35 lasts 205 s.
    const std::string script =
        "wait 1\ntap PairCell1\ntap PairCell2\nwait 1\n"
        "wait 200\ndump " +
        dir.file("before.json") +
        "\n"
        "wait 8\ndump " +
        dir.file("offer.json") + "\nscreenshot " + dir.file("timeout_offer.png") +
        "\n"
        "tap GiveUpButton\nwait 1\ndump " +
        dir.file("end.json") + "\nscreenshot " + dir.file("timeout_end.png") + "\nquit\n";
    const RunResult r =
        runScript(dir, "timeout.txt", script,
                  "--scene GamePlay --mode 2 --level 35 --dt 0.1 --seed 5 --width 640 --height 360 --verbose");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 4000);

    const nlohmann::json before = readJson(dir.file("before.json"));
    ASSERT_TRUE(before.is_object());
    EXPECT_FALSE(before["isGameOver"].get<bool>());
    EXPECT_EQ(before["mapState"], 1);
    EXPECT_EQ(before["score"], 10);

    const nlohmann::json offer = readJson(dir.file("offer.json"));
    ASSERT_TRUE(offer.is_object());
    EXPECT_TRUE(offer["isGameOver"].get<bool>());
    EXPECT_TRUE(offer["deadTypeTimeOver"].get<bool>());
    EXPECT_EQ(offer["mapState"], 6);  // dialog_recover
    EXPECT_FALSE(offer["timeRun"].get<bool>());
    // The game has no lives: the offer says what recovering does.
    EXPECT_EQ(shownText(offer, "RecoverLife/Text"), "Play the level again with full time and get");

    const nlohmann::json end = readJson(dir.file("end.json"));
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["mapState"], 4);  // result: the fail panel
    EXPECT_FALSE(end["deadTypeTimeOver"].get<bool>());
    EXPECT_EQ(tilesLeft(end), tilesLeft(offer));
    EXPECT_EQ(shownText(end, "FailBar/FailReason"), "Time over!") << "the game over says the time ran out";
    EXPECT_NE(r.output.find("\"status_name\":\"Fail\""), std::string::npos);
    for (const char* shot : {"timeout_offer.png", "timeout_end.png"})
        EXPECT_EQ(pngSize(dir.file(shot)), std::make_pair(640, 360)) << shot;
}

}  // namespace
