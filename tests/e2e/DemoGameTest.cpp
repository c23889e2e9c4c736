// The menu's demo in the whole game: left alone for half a minute the menu shows a board playing
// itself; a touch goes straight back to the menu; the demo writes nothing to the store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

namespace {

TEST(DemoGame, AnIdleMenuPlaysABoardThatATouchEndsWithoutWritingTheStore) {
    ScratchDir dir;
    const std::string script =
        "wait 0.5\n"
        "expect_scene Help\n"
        "tap BackButton\n"
        "wait 2\n"
        "expect_scene Main\n"
        "wait 20\n"
        "expect_scene Main\n"  // not yet
        "wait 11\n"
        "expect_scene Demo\n"
        "wait 0.5\n"
        "dump " +
        dir.file("first.json") +
        "\n"
        "wait 10\n"
        "dump " +
        dir.file("later.json") +
        "\n"
        "tap_xy 200 200\n"
        "wait_frames 3\n"
        "expect_scene Main\n"
        "quit\n";
    // The count of store writes is a debug line.
    const RunResult r =
        runScript(dir, "demo.txt", script, "--verbose --dt 0.05 --seed 6 --width 640 --height 360");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const nlohmann::json first = readJson(dir.file("first.json")), later = readJson(dir.file("later.json"));
    ASSERT_TRUE(first.contains("demo")) << first.dump().substr(0, 300);
    EXPECT_EQ(first["mode"], 0);
    // About six pairs in ten seconds: a human pace, not a bot's.
    const int taken = (first["tiles"].get<int>() - later["tiles"].get<int>()) / 2;
    EXPECT_GE(taken, 4);
    EXPECT_LE(taken, 8);
    // Nobody plays it: the demo's taps, removals and slides are silent, its music plays.
    EXPECT_EQ(later["audio"]["effects"], first["audio"]["effects"]) << "effects played by the demo";
    EXPECT_NE(later["audio"]["music"], "");
    EXPECT_NE(r.output.find(" store writes"), std::string::npos) << lastBytes(r.output, 2000);
    EXPECT_NE(r.output.find(", 0 store writes"), std::string::npos) << lastBytes(r.output, 2000);
}

TEST(DemoGame, AnOpenPanelKeepsTheDemoAway) {
    ScratchDir dir;
    const RunResult r = runScript(dir, "panel.txt",
                                  "wait 0.5\n"
                                  "tap BackButton\n"
                                  "wait 2\n"
                                  "tap StatsButton\n"
                                  "wait 40\n"
                                  "expect_scene Main\n"
                                  "quit\n",
                                  "--dt 0.05 --seed 6 --width 640 --height 360");
    EXPECT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
}

}  // namespace
